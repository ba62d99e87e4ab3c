#!/usr/bin/python3
"""Contact sheets of the finished designs as the light shows them, for looking at while tuning: each design
lit and unlit, at rest and in mid-pull, with its glow, cord, pull string and handle, over white, black and
a busy photograph, at the sizes a person sees on a normal and on a sharp screen.

    art/preview.py OUTPUT_FOLDER [DESIGN_ID ...]

It reads resources/Designs; it writes nothing else."""

import json
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
DESIGNS = os.path.join(HERE, "..", "resources", "Designs")

# Screen pixels per picture pixel: 0.5 point per pixel, 0.66 x size share, times the screen's scale.
SIZES = [("50% 1x", 0.165), ("100% 1x", 0.33), ("100% 2x", 0.66), ("150% 2x", 0.99)]


def hexc(text):
    t = text.strip().lstrip("#")
    return np.array([int(t[i : i + 2], 16) / 255 for i in (0, 2, 4)], np.float32)


def premultiplied(image):
    a = np.asarray(image.convert("RGBA"), np.float32) / 255
    a[..., :3] *= a[..., 3:4]
    return a


def to_image(p):
    a = np.clip(p[..., 3:4], 0, 1)
    rgb = np.where(a > 1e-4, p[..., :3] / np.maximum(a, 1e-4), 0)
    return Image.fromarray(np.round(np.clip(np.dstack([rgb, a]), 0, 1) * 255).astype(np.uint8), "RGBA")


def resized(image, k):
    w, h = max(1, round(image.width * k)), max(1, round(image.height * k))
    return image.convert("RGBa").resize((w, h), Image.LANCZOS).convert("RGBA")


_PHOTO = {}


def busy_photo(w, h, seed=7):
    """A crop of one made-up photograph, made once."""
    if "photo" not in _PHOTO:
        _PHOTO["photo"] = _make_photo(1400, 2600, seed)
    return _PHOTO["photo"].crop((0, 0, min(w, 1400), min(h, 2600))).resize((w, h)) if w > 1400 or h > 2600 else _PHOTO["photo"].crop((0, 0, w, h))


def _make_photo(w, h, seed):
    """A made-up photograph: a sunset, hills, trees and out-of-focus lights, busy in colour and detail."""
    rng = np.random.default_rng(seed)
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    t = y / h
    sky = np.dstack([0.95 - 0.5 * t, 0.55 - 0.25 * t + 0.2 * np.sin(x / w * 6) * (1 - t), 0.35 + 0.45 * t])
    img = np.clip(sky, 0, 1)
    sun = np.exp(-(((x - w * 0.7) ** 2 + (y - h * 0.35) ** 2) / (0.02 * w * w)))
    img = img + sun[..., None] * np.array([1.0, 0.8, 0.4])
    for k, (base, col) in enumerate(((0.55, (0.25, 0.18, 0.35)), (0.68, (0.15, 0.22, 0.18)), (0.82, (0.08, 0.12, 0.08)))):
        ridge = h * base + h * 0.06 * np.sin(x / w * (5 + 3 * k) + k) + h * 0.03 * np.sin(x / w * 23 + k * 2)
        img = np.where((y > ridge)[..., None], np.array(col) * (0.8 + 0.4 * rng.random((h, w, 1))), img)
    for _ in range(int(w * h / 900)):
        cx, cy, r = rng.random() * w, rng.random() * h, 3 + rng.random() * 14
        col = rng.random(3) * 0.8 + 0.2
        d = ((x - cx) ** 2 + (y - cy) ** 2) / (r * r)
        img = img * (1 - 0.5 * (d < 1)[..., None]) + (0.5 * (d < 1))[..., None] * col
    stripes = (np.sin(x * 0.9) * np.sin(y * 0.7) > 0.6) * (y > h * 0.82)
    img = img + stripes[..., None] * 0.25
    img = np.clip(img, 0, 1)
    return Image.fromarray((img * 255).astype(np.uint8), "RGB").convert("RGBA")


def smootherstep(t):
    return t * t * t * (t * (6 * t - 15) + 10)


def glow_picture(d, on, size="large", dark=True, coffee=False):
    """The glow, drawn as the light draws it: an ellipse brightest at the centre, its colour running from
    inner to outer, pulled toward the lamp's own colour and faded above the socket."""
    if "glow" not in d or "glowCentre" not in d or "glowRadii" not in d:
        return None
    if coffee:
        if "coffeeLook" not in d:
            return None
        inner, outer, mix = hexc(d["coffeeLook"]["glowInner"]), hexc(d["coffeeLook"]["glowOuter"]), 0.1
    else:
        colours = d["glowLight"] if (not dark and "glowLight" in d) else d["glow"]
        inner, outer = hexc(colours["inner"]), hexc(colours["outer"])
        mix = colours.get("artColour", 0.15)
    cx, cy = d["glowCentre"]["x"], d["glowCentre"]["y"]
    rx, ry = max(d["glowRadii"]["rx"], 1), max(d["glowRadii"]["ry"], 1)
    glass = d.get("glowGlass", {"rx": 0.4 * rx, "ry": 0.4 * ry})
    gx, gy = min(max(glass["rx"], 1), rx), min(max(glass["ry"], 1), ry)
    top = d.get("glowTop", 0)
    bottom = d.get("glowBottom")
    fade = max(d.get("glowFade", 30), 1)
    limit = top
    if "socketRegion" in d:
        limit = min(top, d["socketRegion"]["y"] + d["socketRegion"]["height"])
    s = {"small": 0.33, "medium": 0.66, "large": 1.0}[size]
    Rx, Ry = gx + (rx - gx) * s, gy + (ry - gy) * s
    W, H = max(2, math.ceil(2 * Rx)), max(2, math.ceil(2 * Ry))
    j, i = np.meshgrid(np.arange(W), np.arange(H))
    x = cx - Rx + (j + 0.5) * 2 * Rx / W
    y = cy - Ry + (i + 0.5) * 2 * Ry / H
    # The lamp's own colour: the bright middle of the lit picture.
    o = np.asarray(on, np.float32) / 255
    oc = on.width / on.width
    pj, pi = np.meshgrid(np.arange(on.width), np.arange(on.height))
    px, py = (pj + 0.5) / oc, (pi + 0.5) / oc
    sel = (py >= top + fade) & (((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 < 0.25) & (o[..., 3] > 128 / 255)
    art = inner
    if sel.any():
        w = o[..., 3][sel]
        art = (o[..., :3][sel] * w[:, None]).sum(0) / w.sum()
    top_fade = max(fade, 0.6 * (limit - (cy - ry)))
    bottom_fade = max(fade, 0.6 * (cy + ry - bottom)) if bottom is not None else fade
    u, w_ = (x - cx) / Rx, (y - cy) / Ry
    v = np.sqrt(np.maximum(0, 1 - u * u))
    F = np.ones_like(u)
    L = top_fade * v
    t = np.clip((limit - y) / np.maximum(L, 1e-6), 0, 1)
    F = np.where(y < limit, np.where(L <= 0.5, 0, 1 - smootherstep(t)), F)
    if bottom is not None:
        L = bottom_fade * v
        t = np.clip((y - bottom) / np.maximum(L, 1e-6), 0, 1)
        F = F * np.where(y > bottom, np.where(L <= 0.5, 0, 1 - smootherstep(t)), 1)
    dd = np.sqrt(u * u + w_ * w_)
    a = np.clip((1 - dd) ** 2 * F, 0, 1) * ((dd < 1) & (F > 0))
    C = inner + (outer - inner) * dd[..., None]
    C = C + (art - C) * mix
    p = np.dstack([C * a[..., None], a])
    return to_image(p), (cx - Rx, cy - Ry, 2 * Rx, 2 * Ry)


def wire_strip(picture, x):
    """The row of the cord the light stretches up to the top: the row under the first solid one."""
    a = np.asarray(picture)[..., 3]
    c = int(min(max(x, 0), picture.width - 1))
    band = a[: min(40, picture.height), max(c - 24, 0) : c + 25]
    rows = np.where((band > 199).any(1))[0]
    if not len(rows):
        return None
    row = min(rows[0] + 1, picture.height - 1)
    line = a[row]
    left = c
    while left > 0 and line[left - 1] > 0:
        left -= 1
    right = c
    while right < picture.width - 1 and line[right + 1] > 0:
        right += 1
    return picture.crop((left, row, right + 1, row + 1)), (left + right + 1) / 2


class Scene:
    """A light drawn at one size: everything in screen pixels, the window's top edge at y = margin."""

    def __init__(self, width, height):
        self.image = Image.new("RGBA", (width, height), (0, 0, 0, 0))

    def paste(self, picture, x, y):
        self.image.alpha_composite(picture, (int(round(x)), int(round(y))))


def composite(destination, picture, x, y):
    """Lays a picture over another at (x, y), cutting off what falls outside."""
    left, top = max(0, -x), max(0, -y)
    right = min(picture.width, destination.width - x)
    bottom = min(picture.height, destination.height - y)
    if right > left and bottom > top:
        destination.alpha_composite(picture.crop((left, top, right, bottom)), (x + left, y + top))


def turned(picture, angle, pivot):
    """The picture turned by `angle` radians (clockwise on screen) about `pivot` in its own pixels, on a
    canvas grown to keep it whole; gives the picture and where the pivot now is."""
    pad = int(math.hypot(picture.width, picture.height))
    big = Image.new("RGBa", (picture.width + 2 * pad, picture.height + 2 * pad), (0, 0, 0, 0))
    big.paste(picture.convert("RGBa"), (pad, pad))
    px, py = pivot[0] + pad, pivot[1] + pad
    out = big.rotate(-math.degrees(angle), resample=Image.BICUBIC, center=(px, py))
    return out.convert("RGBA"), (px, py)


def fairy_mix(d, off, on, lit_mask):
    """The lit picture masked per lamp, as the blinking shows it: lamps in `lit_mask` lit."""
    W, H = on.size
    pj, pi = np.meshgrid(np.arange(W) + 0.5, np.arange(H) + 0.5)
    opacity = np.ones((H, W), np.float32)
    for k, spot in enumerate(d["lights"]):
        on_p, off_p = spot["on"], spot["off"]
        cx, cy = (on_p["x"] + off_p["x"]) / 2, (on_p["y"] + off_p["y"]) / 2
        r = math.hypot(on_p["x"] - off_p["x"], on_p["y"] - off_p["y"]) / 2 + 11
        q = np.sqrt((pj - cx) ** 2 + (pi - cy) ** 2) / r
        u = np.clip((1 - q) / 0.3, 0, 1)
        m = np.where(q <= 0.7, 1, np.where(q >= 1, 0, u * u * (3 - 2 * u)))
        hole = 1 - m
        if lit_mask[k]:
            hole = np.maximum(hole, (q < 1).astype(np.float32))
        opacity *= np.where(q < 1, hole, 1)
    onp = premultiplied(on) * opacity[..., None]
    offp = premultiplied(off)
    out = onp + offp * (1 - onp[..., 3:4])
    img = to_image(out)
    # The lit lamps' own small glows, screened on.
    glow = np.zeros((H, W, 3), np.float32)
    for k, spot in enumerate(d["lights"]):
        if not lit_mask[k]:
            continue
        c = hexc(spot["color"])
        q = np.sqrt((pj - spot["on"]["x"]) ** 2 + (pi - spot["on"]["y"]) ** 2) / 12
        a = np.where(q < 0.35, 1 - q / 0.35 * 0.55, np.clip(0.45 * (1 - (q - 0.35) / 0.65), 0, 1)) * (q < 1)
        glow = 1 - (1 - glow) * (1 - c * (a * 0.55)[..., None])
    return img, glow


def charm_art(folder, d, angle, drop, lag_chillies, lag_lemon):
    """The charm's pieces laid out along the bent thread, in picture pixels on the off picture's canvas."""
    off = Image.open(os.path.join(folder, "off.png"))
    W, H = off.size
    canvas = np.zeros((H, W, 4), np.float32)
    K = (d["knot"]["x"], d["knot"]["y"])
    T = d.get("cordTop", 0)
    Jc, Jl = d["chain"]["chillies"] + drop, d["chain"]["lemon"] + drop
    rows = [T + (m / 4) * (Jc - T) for m in range(5)]
    shares = [((j + 1) / 5) ** 1.4 for j in range(4)]
    angles = [angle + s * lag_chillies for s in shares] + [angle + lag_chillies, angle + lag_chillies + lag_lemon]
    pivots = [K] + [(K[0], rows[j]) for j in (1, 2, 3)] + [(K[0], Jc), (K[0], Jl)]

    def rot(p, a, c):
        x, y = p[0] - c[0], p[1] - c[1]
        return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))

    # Each link's transform as a function mapping a point of the resting art to the screen.
    transforms = []
    for j in range(6):
        def f(p, j=j):
            for k in range(j, -1, -1):
                prev = angles[k - 1] if k > 0 else 0
                p = rot(p, -(angles[k] - prev), pivots[k])
            return p

        transforms.append(f)
    tops = [rows[0], rows[1], rows[2], rows[3], Jc, Jl]
    bottoms = [rows[1], rows[2], rows[3], rows[4], Jl, 1e6]

    def place(picture, centre, fn, clip=None, extra=0.0, about=None):
        img = premultiplied(picture)
        h, w = img.shape[:2]
        ys, xs = np.mgrid[0:h, 0:w]
        px = xs + 0.5 + centre[0] - w / 2
        py = ys + 0.5 + centre[1] - h / 2 + drop
        if clip is not None:
            keep = (py >= clip[0] + drop * 0) & (py < clip[1])
            img = img * keep[..., None]
        if extra and about is not None:
            qx, qy = rot((px, py), -extra, (about[0], about[1] + drop))
            px, py = qx, qy
        qx, qy = fn((px, py))
        ix, iy = np.round(qx - 0.5).astype(int), np.round(qy - 0.5).astype(int)
        ok = (ix >= 0) & (ix < W) & (iy >= 0) & (iy < H) & (img[..., 3] > 0)
        src = img[ok]
        dst = canvas[iy[ok], ix[ok]]
        canvas[iy[ok], ix[ok]] = src + dst * (1 - src[:, 3:4])

    holders = 0
    for entry in d["layers"]:
        picture = Image.open(os.path.join(folder, entry["file"]))
        centre = (entry["center"]["x"], entry["center"]["y"])
        part = entry.get("part")
        if part == "cord":
            for j in range(6):
                place(picture, centre, transforms[j], clip=(tops[j] - 0.75, bottoms[j] + 0.75))
        elif part == "knot":
            place(picture, (centre[0], centre[1] - drop), lambda p: p)
        elif part == "lemon":
            place(picture, centre, transforms[5])
        else:
            extra = 0.0
            if "motion" in entry:
                share = ((3 * holders) % 4) * 0.15 + 0.3
                holders += 1
                extra = share * lag_chillies
            anchor = entry.get("anchor", entry["center"])
            place(picture, centre, transforms[4], extra=extra, about=(anchor["x"], anchor["y"]))
    return to_image(canvas)


def slot_art(folder, d, lit, lever_index, reel_offsets, dock=False):
    s = d["slot"]
    casing = Image.open(os.path.join(folder, s["casingOn" if lit else "casingOff"])).convert("RGBA")
    if dock:
        top = Image.open(os.path.join(folder, s["dockTopOn" if lit else "dockTopOff"])).convert("RGBA")
        r = s["dockTop"]
        casing = casing.copy()
        casing.paste((0, 0, 0, 0), (r["x"], r["y"], r["x"] + r["width"], r["y"] + r["height"]))
        casing.alpha_composite(top.resize((r["width"], r["height"])), (r["x"], r["y"]))
    lever = [Image.open(os.path.join(folder, f)).convert("RGBA") for f in s["leverFrames"]]
    strip = Image.open(os.path.join(folder, s["reelStrip"])).convert("RGBA")
    tl = s["leverTopLeft"]
    W = max(casing.width, math.ceil(tl["x"] + lever[0].width))
    H = max(casing.height, math.ceil(tl["y"] + lever[0].height))
    out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    L = s["loopDistance"]
    for k, rect in enumerate(s["reels"]):
        v = (s["firstSymbolCentreY"] + reel_offsets[k] - rect["height"] / 2) % L
        window = Image.new("RGBA", (int(rect["width"]), int(rect["height"])), (0, 0, 0, 0))
        x = (rect["width"] - strip.width) / 2
        window.alpha_composite(strip, (int(x), int(-v)))
        window.alpha_composite(strip, (int(x), int(-v + L))) if -v + L < rect["height"] else None
        out.alpha_composite(window, (int(rect["x"]), int(rect["y"])))
    out.alpha_composite(casing, (0, 0))
    out.alpha_composite(lever[lever_index], (int(tl["x"]), int(tl["y"])))
    return out


def draw_light(folder, d, k, lit, dark, pull, coffee=False, glow_size="medium"):
    """One light at scale k (screen pixels per picture pixel), as a picture with the window's top at 0."""
    off_path = os.path.join(folder, "off.png")
    slot = "slot" in d
    handle = None
    if slot:
        lever_index = len(d["slot"]["leverFrames"]) // 2 if pull else 0
        offsets = [d["slot"]["symbolPitch"] * 0.4, d["slot"]["symbolPitch"] * 2.7, 0] if pull else [0, 0, 0]
        art = slot_art(folder, d, lit, lever_index, offsets)
        off = on = art
    elif "knot" in d:
        art = charm_art(folder, d, 0.12 if pull else 0, 28 if pull else 0, 0.3 if pull else 0, 0.22 if pull else 0)
        off = on = art
    else:
        off = Image.open(off_path).convert("RGBA")
        on = Image.open(os.path.join(folder, "on.png")).convert("RGBA")
        art = on if lit else off
        if lit and "lights" in d:
            pattern = [(i * 7) % 3 != 0 for i in range(len(d["lights"]))] if pull else [True] * len(d["lights"])
            art, fairy_glow = fairy_mix(d, off, on, pattern)
        if os.path.exists(os.path.join(folder, "handle.png")):
            handle = Image.open(os.path.join(folder, "handle.png")).convert("RGBA")
    if coffee and lit and "coffeeLook" in d:
        o = np.asarray(on, np.float32) / 255
        Y = 0.299 * o[..., 0] + 0.587 * o[..., 1] + 0.114 * o[..., 2]
        l = np.clip((Y - 0.55) / 0.3, 0, 1)
        a2 = o[..., 3] * l * l * (3 - 2 * l) * 0.7
        tint = hexc(d["coffeeLook"]["filament"])
        base = premultiplied(art)
        base[..., :3] = np.clip(base[..., :3] + tint * a2[..., None], 0, 1)
        art = to_image(base)
    ca = d.get("cordAnchor", {"x": off.width / 2, "y": 0})
    cord = 24 / k * 0.33  # about twenty points of cord above the art
    if slot:
        cord = (d["slot"]["ringHole"]["y"] + d["slot"]["shortestChain"] + 0.33 * 240) * 0.66 * 0.5 / 0.5 * 0.5
    angle = 0.07 if pull else 0.0
    dip = 20 if pull else 0
    margin = 40
    side = max(off.width, 420) * k + 2 * margin
    height = int((off.height + 420) * k + cord * k + 2 * margin)
    scene = Image.new("RGBA", (int(side), height), (0, 0, 0, 0))
    top_y = margin
    end = (side / 2 + math.sin(angle) * (cord + dip) * k, top_y + math.cos(angle) * (cord + dip) * k)
    # Glow behind everything.
    g = None
    if lit and not slot:
        g = glow_picture(d, on, glow_size, dark, coffee)
    layers = Image.new("RGBA", (off.width * 3, off.height * 3), (0, 0, 0, 0))
    ox, oy = off.width, off.height
    if g:
        gp, (gx, gy, gw, gh) = g
        gp = gp.resize((max(1, round(gw)), max(1, round(gh))), Image.BICUBIC)
        op = 0.85 if not dark else 0.7
        if coffee:
            op = 0.95 if not dark else 0.85
        ga = np.asarray(gp).copy()
        ga[..., 3] = (ga[..., 3] * op).astype(np.uint8)
        layers.alpha_composite(Image.fromarray(ga, "RGBA"), (int(ox + gx), int(oy + gy)))
    # The pull string and its knob, behind the art unless a ring holds it out in front.
    string_items = []
    if handle is not None and "handleAnchor" in d:
        ax, ay = d["handleAnchor"]["x"], d["handleAnchor"]["y"]
        rest = d.get("stringLength", 8)
        if d.get("cordMaxPx"):
            rest = d["cordMaxPx"] * 0.5
        stretch = 70 if pull else 0
        ring = d["id"] == "00-edison"
        hx = ax + (9 if ring else 0)
        top = ay + (5 if ring else 0)
        hy = ay + rest + stretch
        string_items = (ax, ay, hx, top, hy, ring)
    art_layer = layers.copy()
    art_layer.alpha_composite(art, (ox, oy))
    if string_items:
        ax, ay, hx, top, hy, ring = string_items
        colour = tuple(int(c * 255) for c in hexc(d.get("stringColor", "#6b6b70"))) + (255,)
        sl = Image.new("RGBA", layers.size, (0, 0, 0, 0))
        dr = ImageDraw.Draw(sl)
        wpx = max(1, d.get("stringWidth", 3) * 0.66 / (2 * 0.5)) / max(k, 0.2) * 0.5
        sway = 14 if pull else 0
        dr.line([(ox + hx, oy + top), (ox + hx + sway, oy + hy)], fill=colour, width=max(1, round(wpx * 2)))
        if ring:
            rr = 5
            dr.ellipse([ox + hx - rr, oy + ay - rr + 2, ox + hx + rr, oy + ay + rr + 2], outline=colour, width=2)
        hs = max(1.0, 10 / handle.width / k)
        hp = handle.resize((round(handle.width * hs), round(handle.height * hs)), Image.LANCZOS)
        tx = d["handleTop"]["x"] * hs
        sl.alpha_composite(hp, (int(ox + hx + sway - tx), int(oy + hy)))
        if ring:
            art_layer.alpha_composite(sl)
        else:
            under = layers.copy()
            under.alpha_composite(sl)
            under.alpha_composite(art, (ox, oy))
            art_layer = under
    turned_art, pivot = turned(art_layer, angle, (ox + ca["x"], oy + ca["y"]))
    small = resized(turned_art, k)
    # The cord from the top of the window to the art, drawn from the picture's own top row.
    if not slot and "knot" not in d:
        strip = wire_strip(off if not lit else on, ca["x"])
        if strip:
            row, centre = strip
            n = max(1, int(math.hypot(end[0] - side / 2, end[1] - top_y)) + 2)
            cw = max(1, round(row.width * k)) if row.width * k > 1 else 1
            col = row.resize((cw, n), Image.BILINEAR)
            colt, _ = turned(col, angle, (cw / 2, n))
            scene.alpha_composite(colt, (int(end[0] - colt.width / 2), int(end[1] - colt.height / 2 - n / 2)))
    elif slot:
        tile = Image.open(os.path.join(folder, d["slot"]["chainTile"])).convert("RGBA")
        t = resized(tile, k)
        y = end[1] + (d["slot"]["ringHole"]["y"] - 30) * k
        while y > top_y - t.height:
            scene.alpha_composite(t, (int(end[0] - t.width / 2), int(y - t.height)))
            y -= t.height
        chain_end = resized(Image.open(os.path.join(folder, d["slot"]["chainEnd"])).convert("RGBA"), k)
        scene.alpha_composite(chain_end, (int(end[0] - chain_end.width / 2), int(end[1] + (d["slot"]["chainEndBelowHole"] - 30) * k)))
    px, py = pivot[0] * k, pivot[1] * k
    composite(scene, small, int(end[0] - px), int(end[1] - py))
    bbox = scene.getbbox() or (0, 0, 1, 1)
    return scene.crop((0, 0, scene.width, min(scene.height, bbox[3] + 10)))


def sheet(folder, d, out_path, sizes=SIZES):
    """One picture per size: a row for each look (unlit, lit, lit in mid-pull, unlit in mid-pull, coffee),
    a column for each background (white with the light-mode glow, black, the photograph)."""
    looks = [("unlit", False, False, False), ("lit", True, False, False), ("lit, mid-pull", True, True, False),
             ("unlit, mid-pull", False, True, False)]
    if "coffeeLook" in d:
        looks.append(("coffee", True, False, True))
    for label, k in sizes:
        grid = []
        for name, lit, pull, coffee in looks:
            cells = []
            for background in ("white", "black", "photo"):
                light = draw_light(folder, d, k, lit, background != "white", pull, coffee)
                bg = busy_photo(light.width, light.height) if background == "photo" else Image.new("RGBA", light.size, background)
                bg.alpha_composite(light)
                cells.append(bg)
            grid.append((name, cells))
        cw = max(c.width for _, cells in grid for c in cells)
        ch = max(c.height for _, cells in grid for c in cells)
        out = Image.new("RGBA", (3 * (cw + 4), len(grid) * (ch + 16) + 16), (90, 90, 90, 255))
        draw = ImageDraw.Draw(out)
        draw.text((4, 2), f"{d['id']} at {label}", fill=(255, 255, 255, 255))
        for r, (name, cells) in enumerate(grid):
            y = 16 + r * (ch + 16)
            draw.text((4, y + 2), name, fill=(255, 255, 255, 255))
            for c, cell in enumerate(cells):
                out.paste(cell, (c * (cw + 4), y + 14))
        out.save(out_path.replace(".png", f"-{label.replace('%', '').replace(' ', '-')}.png"))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    wanted = sys.argv[2:]
    for name in sorted(os.listdir(DESIGNS)):
        if wanted and name not in wanted:
            continue
        folder = os.path.join(DESIGNS, name)
        with open(os.path.join(folder, "design.json"), encoding="utf-8") as f:
            d = json.load(f)
        d["id"] = name
        sheet(folder, d, os.path.join(out, name + ".png"))
        print("previewed", name)


if __name__ == "__main__":
    main()
