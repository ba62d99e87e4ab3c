#!/usr/bin/python3
# A native window of the desktop's own kind for the desktop tests: a Wayland window in a Wayland session,
# an X11 one elsewhere. It fills the screen (maximized, or full screen with --full-screen) and prints, a line
# each, what it receives: "ready", "focus in", "focus out", "motion X Y", "click X Y BUTTON" and
# "key NAME", in its own coordinates.
import os
import sys

import gi

gi.require_version("Gdk", "4.0")
gi.require_version("Gtk", "4.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def say(line):
    print(line, flush=True)


def activate(app):
    window = Gtk.ApplicationWindow(application=app, title="Pelmlight probe")
    window.set_decorated(False)
    area = Gtk.Box(hexpand=True, vexpand=True)
    # A pale grey, so that the light shows over it in pictures.
    css = Gtk.CssProvider()
    css.load_from_data(b"window, box { background: #d9e0e6; }")
    Gtk.StyleContext.add_provider_for_display(Gdk.Display.get_default(), css, Gtk.STYLE_PROVIDER_PRIORITY_USER)
    window.set_child(area)

    click = Gtk.GestureClick(button=0)
    click.connect("pressed", lambda g, _n, x, y: say(f"click {round(x)} {round(y)} {g.get_current_button()}"))
    area.add_controller(click)

    motion = Gtk.EventControllerMotion()
    motion.connect("motion", lambda _c, x, y: say(f"motion {round(x)} {round(y)}"))
    area.add_controller(motion)

    keys = Gtk.EventControllerKey()
    keys.connect("key-pressed", lambda _c, keyval, _code, _state: say(f"key {Gdk.keyval_name(keyval)}"))
    window.add_controller(keys)

    window.connect("notify::is-active", lambda w, _p: say("focus in" if w.is_active() else "focus out"))
    full_screen = "--full-screen" in sys.argv
    shown = []

    # Ready once it is shown in its final state: a desktop may map it first at another size and place.
    def settled(*_args):
        done = window.is_fullscreen() if full_screen else window.is_maximized()
        if window.get_mapped() and done and not shown:
            shown.append(True)
            GLib.timeout_add(50, lambda: say("ready") and False)

    window.connect("map", settled)
    window.connect("notify::maximized", settled)
    window.connect("notify::fullscreened", settled)
    if full_screen:
        window.fullscreen()
    else:
        window.maximize()
    window.present()


if __name__ == "__main__":
    os.environ.setdefault("GDK_BACKEND", "wayland" if os.environ.get("WAYLAND_DISPLAY") else "x11")
    app = Gtk.Application(application_id="site.pelm.Probe")
    app.connect("activate", activate)
    app.run([sys.argv[0]])
