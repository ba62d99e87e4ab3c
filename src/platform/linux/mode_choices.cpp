/*
 * Keeps the names in one dictionary under key_, with the entries "dark" and "light", and reads it
 * anew on each call.
 */
#include "platform/linux/mode_choices.h"

#include "platform/user_defaults.h"

namespace pelm::linux_desktop {
namespace {

QString modeName(bool dark) {
    return dark ? QStringLiteral("dark") : QStringLiteral("light");
}

}  // namespace

std::optional<QString> ModeChoices::recall(bool dark) const {
    const auto stored = defaults_.value(key_);
    if (!stored || !stored->dict()) return std::nullopt;
    const auto found = stored->dict()->find(modeName(dark));
    if (found == stored->dict()->end() || !found->second.text() || found->second.text()->isEmpty())
        return std::nullopt;
    return *found->second.text();
}

void ModeChoices::remember(bool dark, const QString& name) {
    // An empty name would wipe out an earlier choice, and an unchanged one needs no write.
    if (name.isEmpty() || recall(dark) == name) return;
    const auto stored = defaults_.value(key_);
    // Starting from the stored dictionary keeps the other mode's entry.
    ValueDict choices = stored && stored->dict() ? *stored->dict() : ValueDict{};
    choices[modeName(dark)] = Value(name);
    defaults_.set(key_, Value(choices));
}

}  // namespace pelm::linux_desktop
