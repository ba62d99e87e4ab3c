// The desktop's animation setting, read in process from GSettings. Qt's event loop on this platform runs
// GLib's main context, so the setting's change signal arrives on the main thread without a thread of
// our own.

#include <gio/gio.h>

#include "platform/main_thread.h"
#include "platform/motion_preference.h"

namespace pelm {
namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "enable-animations";

class GSettingsMotion final : public MotionPreference {
  public:
    GSettingsMotion() {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
        if (schema && g_settings_schema_has_key(schema, kKey)) {
            settings_ = g_settings_new_full(schema, nullptr, nullptr);
            reduces_ = !g_settings_get_boolean(settings_, kKey);
            g_signal_connect_swapped(settings_, "changed::enable-animations",
                                     G_CALLBACK(+[](GSettingsMotion* self) { self->changed(); }), this);
        }
        if (schema) g_settings_schema_unref(schema);
    }
    ~GSettingsMotion() override {
        if (settings_) g_object_unref(settings_);
    }

    bool reducesMotion() const override { return reduces_; }

  private:
    void changed() {
        const bool reduces = !g_settings_get_boolean(settings_, kKey);
        if (reduces == reduces_) return;
        reduces_ = reduces;
        if (onChange) onChange(reduces);
    }

    GSettings* settings_ = nullptr;
    bool reduces_ = false;
};

MotionPreference* installed = nullptr;

}  // namespace

MotionPreference& MotionPreference::shared() {
    if (installed) return *installed;
    assertMainThread();
    static GSettingsMotion desktop;
    return desktop;
}

void MotionPreference::install(MotionPreference* preference) {
    installed = preference;
}

}  // namespace pelm
