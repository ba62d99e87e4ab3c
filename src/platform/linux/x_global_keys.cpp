#include "platform/linux/x_global_keys.h"

// xkb.h names a field `explicit`, a C++ keyword.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

#include "platform/linux/desktop_global_keys.h"
#include "platform/linux/desktop_session.h"
#include "platform/linux/desktop_shortcuts.h"

namespace pelm {

namespace {
GlobalKeys* installedKeys = nullptr;

// Without a display nothing can be grabbed; every grab fails and says so.
class NoGlobalKeys final : public GlobalKeys {
  public:
    Outcome grab(std::uint32_t, std::uint32_t) override { return {Grab::failed, 0}; }
    void release() override {}
    std::optional<QString> keyName(std::uint32_t) const override { return std::nullopt; }
    std::vector<DesktopShortcut> desktopShortcuts() const override { return {}; }
};
}  // namespace

GlobalKeys& GlobalKeys::shared() {
    if (installedKeys) return *installedKeys;
    static GlobalKeys* desktop = []() -> GlobalKeys* {
        using linux_desktop::DesktopKind;
        auto* client = linux_desktop::XClient::shared();
        if (!client) return new NoGlobalKeys();
        // Under Wayland an X grab hears keys only while an X window has the keyboard; GNOME and Plasma
        // take the shortcut themselves and hand its presses on, whichever window has it.
        const auto& session = linux_desktop::DesktopSession::current();
        if (session.isWayland() &&
            (session.kind == DesktopKind::gnome || session.kind == DesktopKind::plasma))
            return new linux_desktop::DesktopGlobalKeys(client, session.kind);
        return new linux_desktop::XGlobalKeys(client);
    }();
    return *desktop;
}

void GlobalKeys::install(GlobalKeys* keys) {
    installedKeys = keys;
}

namespace linux_desktop {
namespace {

constexpr std::uint16_t lockMask = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t allModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL |
                                       XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 |
                                       XCB_MOD_MASK_5;
constexpr int badAccess = 10;

}  // namespace

XGlobalKeys::XGlobalKeys(XClient* client) : client_(client) {
    symbols_ = xcb_key_symbols_alloc(client_->connection());
    readModifiers();
    // Held keys then come as presses without releases between them, which are easy to pass over.
    xcb_xkb_use_extension_reply_t* xkb = xcb_xkb_use_extension_reply(
        client_->connection(), xcb_xkb_use_extension(client_->connection(), 1, 0), nullptr);
    if (xkb && xkb->supported) {
        std::free(xcb_xkb_per_client_flags_reply(
            client_->connection(),
            xcb_xkb_per_client_flags(client_->connection(), XCB_XKB_ID_USE_CORE_KBD,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
            nullptr));
    }
    std::free(xkb);
    handler_ = client_->addHandler([this](const xcb_generic_event_t& e) { handle(e); });
}

XGlobalKeys::~XGlobalKeys() {
    release();
    client_->removeHandler(handler_);
    if (symbols_) xcb_key_symbols_free(symbols_);
}

void XGlobalKeys::readModifiers() {
    auto* reply = xcb_get_modifier_mapping_reply(client_->connection(),
                                                 xcb_get_modifier_mapping(client_->connection()), nullptr);
    if (!reply) return;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    std::optional<std::uint16_t> super, alt, numLock;
    for (int mod = 3; mod < 8; ++mod) {  // Mod1 to Mod5
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[mod * perModifier + i];
            if (!code) continue;
            for (int column = 0; column < 4; ++column) {
                const xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols_, code, column);
                const auto bit = static_cast<std::uint16_t>(1 << mod);
                if ((sym == XKB_KEY_Super_L || sym == XKB_KEY_Super_R) && !super) super = bit;
                if ((sym == XKB_KEY_Alt_L || sym == XKB_KEY_Alt_R) && !alt) alt = bit;
                if (sym == XKB_KEY_Num_Lock && !numLock) numLock = bit;
            }
        }
    }
    std::free(reply);
    if (super) mods_.super = *super;
    if (alt) mods_.alt = *alt;
    if (numLock) mods_.numLock = *numLock;
}

std::uint16_t XGlobalKeys::nativeModifiers(std::uint32_t mac) const {
    std::uint16_t x = 0;
    if (mac & macmods::shift) x |= XCB_MOD_MASK_SHIFT;
    if (mac & macmods::control) x |= XCB_MOD_MASK_CONTROL;
    if (mac & macmods::option) x |= mods_.alt;
    if (mac & macmods::command) x |= mods_.super;
    return x;
}

GlobalKeys::Outcome XGlobalKeys::grab(std::uint32_t keyCode, std::uint32_t modifiers) {
    release();
    const auto native = nativeKeyCodeForMac(keyCode);
    if (!native || *native > 255) return {Grab::failed, 0};
    const auto code = static_cast<xcb_keycode_t>(*native);
    const std::uint16_t mods = nativeModifiers(modifiers);
    xcb_connection_t* c = client_->connection();
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint16_t locks :
         {std::uint16_t(0), lockMask, mods_.numLock, std::uint16_t(lockMask | mods_.numLock)}) {
        cookies.push_back(xcb_grab_key_checked(c, 1, client_->root(), mods | locks, code, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    }
    int error = 0;
    for (auto cookie : cookies) {
        if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
            if (!error) error = e->error_code;
            std::free(e);
        }
    }
    grabbed_ = std::make_pair(code, mods);
    down_ = false;
    if (error) {
        // Some of the four may have been given: none is kept.
        release();
        return {error == badAccess ? Grab::heldElsewhere : Grab::failed, error};
    }
    return {Grab::grabbed, 0};
}

void XGlobalKeys::release() {
    if (!grabbed_) return;
    const auto [code, mods] = *grabbed_;
    for (std::uint16_t locks :
         {std::uint16_t(0), lockMask, mods_.numLock, std::uint16_t(lockMask | mods_.numLock)})
        xcb_ungrab_key(client_->connection(), code, client_->root(), mods | locks);
    xcb_flush(client_->connection());
    grabbed_.reset();
    down_ = false;
}

void XGlobalKeys::handle(const xcb_generic_event_t& event) {
    const auto type = event.response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        // A new keyboard layout: names and modifiers are read again; the grab stays on its key.
        auto notify = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
        xcb_refresh_keyboard_mapping(symbols_, &notify);
        readModifiers();
        return;
    }
    if (!grabbed_) return;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return;
    const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
    if (key.detail != grabbed_->first) return;
    if (type == XCB_KEY_RELEASE) {
        down_ = false;
        return;
    }
    const std::uint16_t held = key.state & allModifiers & ~(lockMask | mods_.numLock);
    if (held != grabbed_->second || down_) return;
    down_ = true;
    if (onPressed) onPressed();
}

std::optional<std::uint32_t> XGlobalKeys::keysymOf(std::uint32_t macKeyCode) const {
    const auto native = nativeKeyCodeForMac(macKeyCode);
    if (!native || *native > 255) return std::nullopt;
    const xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols_, static_cast<xcb_keycode_t>(*native), 0);
    if (sym == XCB_NO_SYMBOL) return std::nullopt;
    return sym;
}

std::optional<QString> XGlobalKeys::keyName(std::uint32_t keyCode) const {
    const auto sym = keysymOf(keyCode);
    if (!sym) return std::nullopt;
    char text[16] = {};
    if (xkb_keysym_to_utf8(*sym, text, sizeof text) <= 1) return std::nullopt;
    const QString name = QString::fromUtf8(text);
    if (name.isEmpty() || !name.at(0).isPrint()) return std::nullopt;
    return name;
}

std::optional<DesktopShortcut> XGlobalKeys::shortcutOf(const QString& accelerator) const {
    std::uint32_t mac = 0;
    QString rest = accelerator.trimmed();
    while (rest.startsWith(QLatin1Char('<'))) {
        const auto close = rest.indexOf(QLatin1Char('>'));
        if (close < 0) return std::nullopt;
        const QString mod = rest.mid(1, close - 1).toLower();
        rest = rest.mid(close + 1);
        if (mod == QLatin1String("shift")) {
            mac |= macmods::shift;
        } else if (mod == QLatin1String("control") || mod == QLatin1String("ctrl") ||
                   mod == QLatin1String("primary")) {
            mac |= macmods::control;
        } else if (mod == QLatin1String("alt") || mod == QLatin1String("mod1") ||
                   mod == QLatin1String("meta")) {
            mac |= macmods::option;
        } else if (mod == QLatin1String("super") || mod == QLatin1String("mod4")) {
            mac |= macmods::command;
        } else {
            return std::nullopt;  // Hyper and the like have no Mac counterpart
        }
    }
    if (rest.isEmpty()) return std::nullopt;
    const xkb_keysym_t sym = xkb_keysym_from_name(rest.toUtf8().constData(), XKB_KEYSYM_CASE_INSENSITIVE);
    if (sym == XKB_KEY_NoSymbol) return std::nullopt;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, sym);
    std::optional<std::uint32_t> macCode;
    for (xcb_keycode_t* c = codes; c && *c; ++c) {
        if ((macCode = macKeyCodeForNative(*c))) break;
    }
    std::free(codes);
    if (!macCode) return std::nullopt;
    return DesktopShortcut{*macCode, mac, true, {}};
}

QString XGlobalKeys::windowManagerName() const {
    const auto check = client_->cardinals(client_->root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    if (check.empty()) return {};
    return QString::fromUtf8(client_->bytes(check.front(), "_NET_WM_NAME", client_->atom("UTF8_STRING")));
}

std::vector<DesktopShortcut> XGlobalKeys::desktopShortcuts() const {
    std::vector<DesktopShortcut> shortcuts;
    for (const auto& accel : desktopAccelerators(windowManagerName())) {
        if (auto s = shortcutOf(accel.text)) {
            s->source = accel.source;
            shortcuts.push_back(*s);
        }
    }
    return shortcuts;
}

}  // namespace linux_desktop
}  // namespace pelm
