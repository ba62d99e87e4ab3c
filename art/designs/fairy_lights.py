"""01-fairy-lights: a string of small coloured lamps, coiled in three loose loops and hung on a hook."""

import math

import numpy as np

import design_folder
from looks import glass, glossy, stacked
from paint import Canvas, Surface, add, hex_rgb, layer, light, masked, over, revolution, tube

W, H = 190, 330
# Drawn in units and painted at four pixels to three units; a lamp stays within the patch that blinks it.
ZOOM = 4 / 3
CX = 96  # on a whole pixel once zoomed, like the cord's edges
CORD_HALF = 3
TOP = 40
# Each loop of the coil: its width, its depth below the hook, its turn (radians, positive swings the
# bottom to the right) and how far it leans towards the viewer.
LOOPS = [(60, 236, -0.16, 0.35), (72, 268, 0.04, -0.45), (56, 206, 0.22, 0.4)]
WIRE = np.array([0.20, 0.44, 0.24], np.float32)
COLOURS = ["#ff3b30", "#ffb21e", "#2fd158", "#3d8bff", "#ff4fb0"]
LAMP_HALF_WIDTH, LAMP_HALF_HEIGHT = 6.3, 7.7


def spiral(t):
    """The wire's path: its picture position and depth (positive: in front) at t from 0 (the hook, where
    the first loop starts) to 1 (the hook again, where the last ends)."""
    t = np.asarray(t, np.float64)
    count = len(LOOPS)
    k = np.minimum((t * count).astype(int), count - 1)
    phase = (t * count - k) * 2 * math.pi
    width = np.array([w for w, _, _, _ in LOOPS])[k]
    depth = np.array([d for _, d, _, _ in LOOPS])[k]
    turn = np.array([a for _, _, a, _ in LOOPS])[k]
    lean = np.array([z for _, _, _, z in LOOPS])[k]
    # A loop hanging from a point sags into a drop: narrow at the hook, round at the bottom.
    down = depth * (1 - np.cos(phase)) / 2
    across = width * np.sin(phase) * np.sqrt(np.clip(down / depth, 0, 1)) ** 0.6
    x = CX + across * np.cos(turn) + down * np.sin(turn)
    y = TOP + down * np.cos(turn) - across * np.sin(turn) * 0.3
    z = lean * across + 8 * np.cos(phase)
    return x, y, z


def lamp_places(count=16, apart=24):
    """Lamps about evenly along the wire's length, none crowding the hook, and each slid along the wire
    until it stands clear of the lamps already placed, where loops cross."""
    t = np.linspace(0, 1, 6000)
    x, y, _ = spiral(t)
    length = np.concatenate([[0], np.cumsum(np.hypot(np.diff(x), np.diff(y)))])
    step = length[-1] / count
    places, spots = [], []
    for i in range(count):
        for shift in np.linspace(0, 0.8, 17):
            p = float(np.interp((i + 0.5 + shift - 0.4) * step, length, t))
            px, py, _ = spiral(p)
            clear = all(math.hypot(px - qx, py - qy) >= apart for qx, qy in spots)
            if py > TOP + 26 and clear:
                places.append(p)
                spots.append((float(px), float(py)))
                break
    return sorted(places)


def lamp_colours(places):
    """A colour for each lamp, taken in turn along the wire but skipping any that a lamp close by already
    has, so that where the loops cross no two neighbours match."""
    spots = [spiral(p)[:2] for p in places]
    colours = []
    for i, (x, y) in enumerate(spots):
        near = {colours[j] for j, (qx, qy) in enumerate(spots[:i]) if math.hypot(x - qx, y - qy) < 60}
        turn = [COLOURS[(i + k) % len(COLOURS)] for k in range(len(COLOURS))]
        colours.append(next((c for c in turn if c not in near), turn[0]))
    return colours


def lamp(canvas, x, y, colour, lit, dim):
    """A socket hanging under the wire and the glass below it, centred on (x, y + drop)."""
    out = canvas.empty()
    socket = revolution(canvas, x, 0, lambda v: np.where((v >= y) & (v < y + 6), 3.2, 0))
    out = over(out, glossy(socket, WIRE * 1.3, gloss=0.5, shininess=30, env_share=0.35))
    centre = y + 6 + LAMP_HALF_HEIGHT - 1.2

    def bulb_radius(v):
        t = (v - centre) / LAMP_HALF_HEIGHT
        r = LAMP_HALF_WIDTH * np.sqrt(np.maximum(0, 1 - t * t)) * (1 - 0.25 * np.clip(t, 0, 1) ** 2)
        return np.where(np.abs(t) < 1, r, 0)

    s = revolution(canvas, x, 0, bulb_radius)
    c = hex_rgb(colour)
    if lit:
        d = np.sqrt(((canvas.X - x) / LAMP_HALF_WIDTH) ** 2 + ((canvas.Y - centre) / LAMP_HALF_HEIGHT) ** 2)
        core = np.clip(1 - d, 0, 1)
        hot = c * 0.35 + 0.75
        rgb = c * (0.75 + 0.25 * s.nz)[..., None] + (hot - c) * (core**1.4)[..., None]
        out = over(out, layer(np.clip(rgb * dim, 0, 1), s.cover))
        # The lamp's own bloom, kept inside the patch that the blinking masks.
        halo = np.clip(1 - d / 1.08, 0, 1) ** 2.2 * (1 - s.cover)
        out = add(out, c * (0.75 * halo * dim)[..., None])
    else:
        body, glints = glass(s, tint=c * 0.9, density=0.5, reflect_share=0.9, inner_share=0.25, edge=0.4)
        body = layer(c * 0.55 * dim, np.clip(body[..., 3] * 1.2 + 0.35 * s.cover, 0, 0.9))
        out = over(out, over(body, glints))
    return out, (x, centre)


def wire_piece(canvas, t0, t1):
    t = np.linspace(t0, t1, max(3, int((t1 - t0) * 1600)))
    x, y, _ = spiral(t)
    s = tube(canvas, list(zip(x, y)), 2.2)
    twist = 0.82 + 0.18 * np.cos(s.along * (t1 - t0) * 1600 + s.across * 2.5)
    return glossy(s, WIRE * twist[..., None], gloss=0.7, shininess=22, env_share=0.55)


def draw(lit):
    canvas = Canvas(W, H, zoom=ZOOM)
    places = lamp_places()
    colours = lamp_colours(places)
    pieces = []
    edges = np.linspace(0, 1, 121)
    for a, b in zip(edges[:-1], edges[1:]):
        _, _, z = spiral((a + b) / 2)
        pieces.append((float(z), "wire", (a, b)))
    for i, t in enumerate(places):
        _, _, z = spiral(t)
        pieces.append((float(z) + 0.5, "lamp", (i, t)))
    out = canvas.empty()
    spots = []
    for z, kind, data in sorted(pieces, key=lambda p: p[0]):
        if kind == "wire":
            out = over(out, wire_piece(canvas, *data))
        else:
            i, t = data
            x, y, _ = spiral(t)
            dim = 0.8 + 0.2 * np.clip((z + 30) / 60, 0, 1)
            picture, centre = lamp(canvas, float(x), float(y), colours[i], lit, dim)
            out = over(out, picture)
            spots.append((i, centre))
    # The cord from the top edge and the hook that holds the spiral.
    u = (canvas.X - CX) / CORD_HALF
    cover = ((np.abs(u) < 1) & (canvas.Y < TOP - 2)).astype(np.float32)
    uc = np.clip(u, -1, 1)
    cord = glossy(Surface(cover, uc, np.zeros_like(u), np.sqrt(1 - uc * uc)), WIRE, gloss=0.4, shininess=20, env_share=0.3)
    clip = revolution(canvas, CX, 0, lambda v: np.where((v >= TOP - 7) & (v < TOP + 2.5), 3.8, 0))
    out = over(over(out, cord), glossy(clip, WIRE * 1.1, gloss=0.6, shininess=40, env_share=0.45))
    spots.sort()
    return canvas.picture(out), [centre for _, centre in spots]


def make(folder):
    off, spots = draw(False)
    on, _ = draw(True)
    colours = lamp_colours(lamp_places())
    lights = []
    for i, (x, y) in enumerate(spots):
        point = {"x": round(x * ZOOM, 1), "y": round(y * ZOOM, 1)}
        lights.append({"on": point, "off": point, "color": colours[i]})
    design_folder.write(
        folder,
        {"off.png": off, "on.png": on},
        {
            "name": "Fairy lights",
            "status": "live",
            "order": 1,
            "pullType": "object",
            "cordAnchor": {"x": round(CX * ZOOM, 1), "y": 0},
            "sizeLimitScale": 1.3,
            "wireColor": "#17331c",
            "cordFollowsSize": True,  # as wide as the painted cord at every size: no step where they meet
            "lights": lights,
            "idleFlicker": False,
            "swing": {"leanSpeed": 1.15, "leanDamping": 0.8, "maxLean": 1.25, "dipSpring": 0.9},
            "pull": {"dipPx": 34, "tiltDegrees": 6},
        },
    )
