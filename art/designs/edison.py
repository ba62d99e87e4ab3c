"""00-edison: a clear filament bulb in a brass pull-chain socket, with a turned wooden knob."""

import math

import numpy as np

import design_folder
from looks import BRASS, SILVER, brass, cloth, glass, glossy, stacked
from paint import (
    Canvas,
    Surface,
    add,
    layer,
    light,
    masked,
    noise,
    over,
    revolution,
    smoothstep,
    tube,
)

W, H = 200, 380
CX = 100
CORD_HALF = 4  # the cord is 8 pixels wide, on whole pixels, so the view's strip continues it exactly
NUT_TOP = 40
GLASS_TOP = 158
BULB_RADIUS = 69
BULB_EQUATOR = 306
SOCKET_BOTTOM = 161
FILAMENT_TOP, FILAMENT_BOTTOM, CAGE = 214, 292, 25
PULL_ANCHOR = (133, 154)
CORD = np.array([0.17, 0.14, 0.12], np.float32)


def glass_radius(y):
    """The bulb's outline: a neck that flares smoothly into a round bottom with a small tip."""
    y = np.asarray(y, np.float32)
    t = np.clip((y - 166) / (BULB_EQUATOR - 166), 0, 1)
    flare = 23 + (BULB_RADIUS - 23) * (t * t * (3 - 2 * t)) ** 0.92
    below = np.sqrt(np.maximum(0, BULB_RADIUS**2 - (y - BULB_EQUATOR) ** 2))
    r = np.where(y < BULB_EQUATOR, flare, below)
    tip = 3.2 * np.sqrt(np.maximum(0, 1 - ((y - (BULB_EQUATOR + BULB_RADIUS)) / 4.0) ** 2))
    r = np.maximum(r, np.where(y > BULB_EQUATOR + 50, tip, 0))
    return np.where((y >= GLASS_TOP) & (y <= BULB_EQUATOR + BULB_RADIUS + 4), r, 0)


def socket_radius(y):
    """The socket from the knurled nut down to the fibre ring under its rolled rim."""
    y = np.asarray(y, np.float32)
    r = np.zeros_like(y)
    nut = (y >= NUT_TOP) & (y < 56)
    r = np.where(nut, 11.5, r)
    dome = (y >= 55) & (y < 86)
    d = np.sqrt(np.maximum(0, 1 - ((86 - y) / 31.5) ** 2))
    r = np.where(dome, np.maximum(13, 36.5 * d), r)
    crimp = (y >= 86) & (y < 91)
    r = np.where(crimp, 37.5 - 0.8 * np.sin((y - 86) / 5 * math.pi), r)
    shell = (y >= 91) & (y < 146)
    grooves = 1.6 * np.exp(-(((y - 103) / 1.6) ** 2)) + 1.6 * np.exp(-(((y - 134) / 1.6) ** 2))
    r = np.where(shell, 36.5 - grooves, r)
    rim = (y >= 146) & (y < 157)
    r = np.where(rim, 36.5 + 3.2 * np.sqrt(np.maximum(0, 1 - ((y - 151.5) / 5.5) ** 2)), r)
    fibre = (y >= 157) & (y < SOCKET_BOTTOM)
    r = np.where(fibre, 31.0, r)
    return r


def socket(canvas, lit):
    s = revolution(canvas, CX, 0, lambda a: socket_radius(a))
    y = canvas.Y
    # Dark in the grooves and the crimp, where little of the room reaches.
    groove = np.exp(-(((y - 103) / 1.8) ** 2)) + np.exp(-(((y - 134) / 1.8) ** 2))
    groove += 0.8 * np.exp(-(((y - 88.5) / 1.5) ** 2)) + 0.6 * np.exp(-(((y - 146) / 1.3) ** 2))
    occlusion = 1 - 0.55 * np.clip(groove, 0, 1)
    body = brass(s, occlusion=occlusion)
    # The knurled nut: fine upright ridges.
    nut = (y >= NUT_TOP) & (y < 55.5)
    ridges = 0.72 + 0.28 * np.cos(np.arcsin(np.clip(s.across, -1, 1)) * 14)
    body[..., :3] *= np.where(nut, ridges, 1)[..., None]
    # The fibre ring under the rim is dark, dull and slightly warm.
    fibre = (y >= 157) & (y < SOCKET_BOTTOM + 1)
    fibre_rgb = np.array([0.16, 0.12, 0.09], np.float32) * (0.5 + 0.5 * np.clip(s.nz, 0, 1))[..., None]
    body = np.where(fibre[..., None], layer(fibre_rgb, s.cover), body)
    if lit:
        # Light from the bulb below warms the rim's underside and the lower shell.
        below = smoothstep(118, 160, y) * (0.35 + 0.65 * np.clip(s.ny, 0, 1) + 0.2)
        warm = np.array([1.0, 0.62, 0.28], np.float32) * (0.33 * below)[..., None]
        body = add(body, warm * s.cover[..., None])
    return body


def cord(canvas):
    """The cloth cord from the top edge into the nut: the same across every row."""
    u = (canvas.X - CX) / CORD_HALF
    cover = ((np.abs(u) < 1) & (canvas.Y < NUT_TOP + 2)).astype(np.float32)
    nz = np.sqrt(np.maximum(0, 1 - u * u))
    s = Surface(cover, u, np.zeros_like(u), nz)
    return cloth(s, CORD, sheen=0.22)


def cage_point(angle, y, radius=CAGE):
    return CX + radius * math.sin(angle), y, math.cos(angle)


def filament_paths():
    """The squirrel cage: one wire zigzagging between eight hooks at the top and eight at the bottom, and the
    support wires from the stem to every other hook. Each path comes with its depth (positive: in front)."""
    hooks = 8
    strands, supports = [], []

    def strand(a_from, a_to, y_from, y_to):
        pts, depth = [], 0.0
        for t in np.linspace(0, 1, 24):
            bow = 1 + 0.09 * math.sin(t * math.pi)
            x, _, z = cage_point(a_from + (a_to - a_from) * t, 0, CAGE * bow)
            pts.append((x, y_from + (y_to - y_from) * t))
            depth += z
        return pts, depth / 24

    for k in range(hooks):
        a0 = 2 * math.pi * k / hooks + 0.18
        a1 = a0 + math.pi / hooks
        a2 = a0 + 2 * math.pi / hooks
        strands.append(strand(a0, a1, FILAMENT_TOP, FILAMENT_BOTTOM))
        strands.append(strand(a1, a2, FILAMENT_BOTTOM, FILAMENT_TOP))
        if k % 2 == 0:
            x, _, z = cage_point(a0, 0)
            supports.append(([(CX, 206), ((CX + x) / 2, 207), (x, FILAMENT_TOP - 1.5)], z))
            x, _, z = cage_point(a1, 0)
            supports.append(([(CX, 298), ((CX + x) / 2, 297), (x, FILAMENT_BOTTOM + 1.5)], z))
    return strands, supports


def wires(canvas, lit, front):
    strands, supports = filament_paths()
    out = canvas.empty()
    heat = np.zeros((canvas.H, canvas.W), np.float32)
    for pts, depth in supports:
        if (depth > 0) != front:
            continue
        s = tube(canvas, pts, 0.55)
        rgb = glossy(s, SILVER * 0.55, gloss=0.6, shininess=30, env_share=0.5)
        if lit:
            rgb = add(rgb, np.array([1.0, 0.55, 0.2], np.float32) * (0.5 * s.cover)[..., None])
        out = over(out, rgb)
    for pts, depth in strands:
        if (depth > 0) != front:
            continue
        s = tube(canvas, pts, 0.95)
        # The coil shows as a fine ripple of light along the wire.
        ripple = 0.9 + 0.1 * np.cos(s.along * 40)
        dim = 1.0 if front else 0.72
        if lit:
            core = np.clip(s.nz, 0, 1) ** 0.6 * ripple * dim
            hot = np.array([1.0, 0.90, 0.62], np.float32) * 1.5
            edge = np.array([1.0, 0.55, 0.16], np.float32)
            rgb = (edge + (hot - edge) * core[..., None]) * s.cover[..., None]
            out = over(out, light(rgb))
            heat = np.maximum(heat, s.cover * dim)
        else:
            w = glossy(s, np.array([0.30, 0.26, 0.22], np.float32) * ripple[..., None], gloss=0.5,
                       shininess=25, env_share=0.4)
            out = over(out, w)
    return out, heat


def stem(canvas, lit):
    """The glass mount: a flare from the neck narrowing into a rod, with a bead at its foot."""

    def radius(a):
        y = a
        flare = 17 - 12 * smoothstep(160, 196, y)
        r = np.where((y >= 158) & (y < 300), flare, 0)
        bead = 4.6 * np.sqrt(np.maximum(0, 1 - ((y - 300) / 4.6) ** 2))
        return np.maximum(r, bead)

    s = revolution(canvas, CX, 0, radius)
    body, glints = glass(s, tint=(0.75, 0.78, 0.74), density=0.07, inner_share=0.15, edge=0.9)
    out = over(body, glints)
    if lit:
        out = add(out, np.array([1.0, 0.6, 0.25], np.float32) * (0.35 * s.cover * (1 - s.nz * 0.5))[..., None])
    return out


def lead_wires(canvas, lit):
    out = canvas.empty()
    for side in (-1, 1):
        x_top = CX + side * 4
        x_end = CX + side * CAGE * 0.98
        pts = [(x_top, 176), (x_top + side * 2, 190), (x_end, 208), (x_end, FILAMENT_TOP)]
        s = tube(canvas, pts, 0.7)
        w = glossy(s, SILVER * 0.5, gloss=0.6, shininess=30, env_share=0.5)
        if lit:
            w = add(w, np.array([1.0, 0.55, 0.2], np.float32) * (0.45 * s.cover)[..., None])
        out = over(out, w)
    return out


def bulb(canvas, lit):
    g = revolution(canvas, CX, 0, glass_radius)
    body, glints = glass(g, tint=(0.58, 0.58, 0.54), density=0.09, inner_share=0.45, edge=0.75)
    back_wires, heat_back = wires(canvas, lit, front=False)
    front_wires, heat_front = wires(canvas, lit, front=True)
    inside = stacked(body, back_wires, lead_wires(canvas, lit), stem(canvas, lit), front_wires)
    if lit:
        heat = np.maximum(heat_back * 0.8, heat_front)
        bloom = canvas.blur(heat, 2.0) * 1.2 + canvas.blur(heat, 6) * 0.6 + canvas.blur(heat, 18) * 0.3
        bloom = np.clip(bloom, 0, 1.6) * g.cover
        tone = np.array([1.0, 0.66, 0.30], np.float32)
        inside = add(inside, tone * bloom[..., None] * 0.75)
        # The far wall and the rim catch the filament's light.
        wall = (1 - np.clip(g.nz, 0, 1)) ** 1.5 * g.cover
        inside = add(inside, np.array([1.0, 0.62, 0.26], np.float32) * (0.32 * wall)[..., None])
        glints = glints * 0.8
    return over(inside, glints)


def knob(scale=1.2):
    """handle.png: a small brass eye and ferrule on a turned, varnished wooden acorn."""
    kw, kh = round(30 * scale), round(52 * scale)
    c = Canvas(kw, kh)
    cx = kw / 2
    S = scale

    def wood_radius(y):
        y = y / S
        t = np.clip((y - 13) / 38, 0, 1)
        r = 9.6 + 4.4 * np.sin(np.clip(t * 1.45, 0, math.pi / 2)) - 12.0 * smoothstep(0.55, 1.0, t) ** 1.6
        return np.where((y >= 13) & (y < 51.5), np.maximum(r, 0.01), 0) * S

    wood = revolution(c, cx, 0, wood_radius)
    grain = noise(c, 3 * S, seed=4, octaves=2)
    streak = 0.9 + 0.1 * np.sin(wood.across * 6 + grain * 3)
    base = np.array([0.78, 0.50, 0.24], np.float32) * streak[..., None]
    w = glossy(wood, base, gloss=0.75, shininess=60, env_share=0.45)
    ring = (c.Y > 12 * S) & (c.Y < 15.5 * S)
    w[..., :3] *= np.where(ring, 0.6, 1)[..., None]

    def cap_radius(y):
        y = y / S
        d = np.sqrt(np.maximum(0, 1 - ((13.5 - y) / 8.8) ** 2))
        return np.where((y >= 4.2) & (y < 14), np.maximum(3.0, 9.8 * d), 0) * S

    cap = brass(revolution(c, cx, 0, cap_radius))
    eye = tube(c, [(cx + 2.6 * S * math.sin(a), (3.0 - 2.6 * math.cos(a)) * S) for a in np.linspace(0, 2 * math.pi, 40)], 0.9 * S)
    e = brass(eye)
    return c.picture(stacked(c.empty(), w, cap, e)), (cx, 0.5)


def draw(lit):
    canvas = Canvas(W, H)
    out = stacked(canvas.empty(), bulb(canvas, lit), socket(canvas, lit), cord(canvas))
    return canvas.picture(out)


def make(folder):
    handle, handle_top = knob()
    string_length = 256
    design_folder.write(
        folder,
        {
            "off.png": draw(False),
            "on.png": draw(True),
            "handle.png": handle,
        },
        {
            "name": "Edison",
            "status": "live",
            "order": 0,
            "pullType": "knob",
            "stringColor": "#6f5537",
            "stringWidth": 3,
            "wireColor": "#2b2420",
            "cordFollowsSize": True,  # as wide as the painted cord at every size: no step where they meet
            "cordAnchor": {"x": CX, "y": 0},
            "handleAnchor": {"x": PULL_ANCHOR[0], "y": PULL_ANCHOR[1]},
            "handleTop": {"x": handle_top[0], "y": handle_top[1]},
            "stringLength": string_length,
            "cordMaxPx": string_length * 2,
            "sizeLimitScale": 1.4,
            "pullSide": "right",
            "pullSideChoice": True,
            "warmUp": 0.45,
            "glow": {"inner": "#ffd88a", "outer": "#ff9c3d", "artColour": 0.2},
            "glowLight": {"inner": "#ffc45c", "outer": "#ff8a24", "artColour": 0.15},
            "coffeeLook": {"filament": "#ff9440", "glowInner": "#ffb066", "glowOuter": "#b8561e"},
            "glowCentre": {"x": CX, "y": 262},
            "glowRadii": {"rx": 150, "ry": 150},
            "glowGlass": {"rx": 70, "ry": 96},
            "glowTop": 200,
            "glowFade": 30,
            "socketRegion": {"x": 58, "y": 0, "width": 84, "height": SOCKET_BOTTOM},
            "handleSpring": 900,
            "handleDamping": 36,
            "swing": {"leanSpeed": 1.0, "leanDamping": 1.0},
            "pull": {"dipPx": 22, "tiltDegrees": 3},
        },
    )
