"""01-fairy-lights: a string of small coloured lamps, coiled in three loose loops and hung on a hook."""

import math

import numpy as np

import design_folder
from looks import glass, glossy
from paint import Canvas, Surface, add, hex_rgb, layer, over, revolution, smoothstep, specular, tube

W, H = 190, 330
# Drawn in units and painted at four pixels to three units; a lamp stays within the patch that blinks it.
ZOOM = 4 / 3
CX = 96  # on a whole pixel once zoomed, like the cord's edges
CORD_HALF = 3
TOP = 40
# Each loop of the coil: its width, its depth below the hook, its turn (radians, positive swings the
# bottom to the right) and how far it leans towards the viewer.
LOOPS = [(60, 236, -0.16, 0.35), (72, 268, 0.04, -0.45), (56, 206, 0.22, 0.4)]
WIRE = np.array([0.12, 0.29, 0.15], np.float32)
SOCKET = np.array([0.13, 0.30, 0.16], np.float32)
COLOURS = ["#ff3b30", "#ffb21e", "#2fd158", "#3d8bff", "#ff4fb0"]
LAMP_HALF_WIDTH, LAMP_HALF_HEIGHT = 7.4, 8.4
# A lamp's lit place is its emitter, a little above the middle of the glass, and its unlit place as far
# below, so that the patch that blinks it (5.5 points beyond half their distance) takes in the whole glass
# and its halo: a dark lamp shows no rim of its lit picture. In units.
LIFT = 4.5
PATCH_RADIUS = 11 / ZOOM + LIFT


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
    """A socket hanging under the wire and the glass below it, centred on (x, y + drop). Lit, the glass
    burns white at the emitter, saturated in its colour outwards, and throws a halo of that colour that
    ends where the patch that blinks the lamp ends; unlit, it is deep coloured glass with the room in it."""
    out = canvas.empty()
    socket = revolution(canvas, x, 0, lambda v: np.where((v >= y) & (v < y + 6.5), 3.4 - 0.4 * ((v - y) / 6.5), 0))
    centre = y + 5.5 + LAMP_HALF_HEIGHT - 1.2

    def bulb_radius(v):
        t = (v - centre) / LAMP_HALF_HEIGHT
        r = LAMP_HALF_WIDTH * np.sqrt(np.maximum(0, 1 - t * t)) * (1 - 0.22 * np.clip(t, 0, 1) ** 2)
        return np.where(np.abs(t) < 1, r, 0)

    s = revolution(canvas, x, 0, bulb_radius)
    c = hex_rgb(colour)
    if lit:
        # The emitter sits a little above the middle of the glass, as in the real lamps; the glass round it
        # is saturated in its colour and burns towards white at the middle.
        d = np.hypot((canvas.X - x) / LAMP_HALF_WIDTH, (canvas.Y - centre + 1.5) / LAMP_HALF_HEIGHT)
        glow = np.exp(-((d / 0.7) ** 2))
        core = np.exp(-((d / 0.3) ** 2))
        rgb = c * (0.72 + 0.55 * glow)[..., None] + (1 - c) * (0.9 * core)[..., None]
        out = over(out, layer(np.clip(rgb * dim, 0, 1), s.cover))
        glint = specular(s, shininess=80) * 0.45 * s.cover
        out = add(out, glint[..., None] * np.ones(3, np.float32))
        # The halo: light of the lamp's colour round the glass, gone where the patch that blinks the lamp
        # begins to feather out, so that none of it stays when the lamp is dark.
        reach = np.hypot(canvas.X - x, canvas.Y - centre) / PATCH_RADIUS
        halo = (1 - smoothstep(0.45, 0.8, reach)) * (1 - s.cover)
        out = add(out, c * (0.8 * halo * dim)[..., None])
    else:
        body, glints = glass(s, tint=c * 0.8, density=0.55, reflect_share=0.8, inner_share=0.25, edge=0.4)
        body = layer(c * 0.42 * dim, np.clip(body[..., 3] * 1.2 + 0.45 * s.cover, 0, 0.92))
        out = over(out, over(body, glints))
    out = over(out, glossy(socket, SOCKET, gloss=0.45, shininess=30, env_share=0.3))
    return out, (x, centre)


def wire_piece(canvas, t0, t1):
    """A piece of the wire between t0 and t1: two dark green strands twisted gently. The tube runs on a
    little past both ends and is cut square at them, so that pieces meet without a rounded end showing."""
    e0, e1 = max(0.0, t0 - 0.004), min(1.0, t1 + 0.004)
    t = np.linspace(e0, e1, max(3, int((e1 - e0) * 3200)))
    x, y, _ = spiral(t)
    arc = np.concatenate([[0], np.cumsum(np.hypot(np.diff(x), np.diff(y)))])
    s = tube(canvas, list(zip(x, y)), 1.65)
    total = max(arc[-1], 1e-9)
    # The cuts overlap by a fraction of a unit, so that no hairline opens between two pieces.
    start, end = (np.interp([t0, t1], t, arc) + [-0.3, 0.3]) / total
    inside = (s.along >= start) & (s.along <= end)
    s.cover = s.cover * inside
    along = arc_before(e0) + s.along * total
    twist = 0.93 + 0.07 * np.cos(2 * math.pi * along / 7.0 + s.across * math.pi)
    return glossy(s, WIRE * twist[..., None], gloss=0.22, shininess=12, env_share=0.3)


def arc_before(t):
    """The wire's length from the hook to t."""
    ts = np.linspace(0, t, 800)
    x, y, _ = spiral(ts)
    return float(np.hypot(np.diff(x), np.diff(y)).sum())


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
        lit = {"x": round(x * ZOOM, 1), "y": round((y - LIFT) * ZOOM, 1)}
        unlit = {"x": round(x * ZOOM, 1), "y": round((y + LIFT) * ZOOM, 1)}
        lights.append({"on": lit, "off": unlit, "color": colours[i]})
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
