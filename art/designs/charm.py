"""04-charm, Vaviv Everid: a lemon under a fan of green chillies on a knotted black thread. Each part is a
picture of its own, so that the light can bend the thread and swing the chillies and the lemon."""

import math

import numpy as np

import design_folder
from looks import cloth, glossy, stacked
from paint import Canvas, Surface, layer, noise, over, revolution, smoothstep, tube

W, H = 150, 326
KX = 75
KNOT_Y = 16
CHILLI_JOINT = 134
LEMON_JOINT = 228
RESERVOIR = 760  # thread above the picture, fed out when the charm hangs lower
THREAD = np.array([0.11, 0.10, 0.10], np.float32)
CHILLI = np.array([0.18, 0.56, 0.10], np.float32)
LEMON = np.array([1.0, 0.88, 0.12], np.float32)
FAN = [(-10, -27), (-5, -13), (0, 1.5), (5, 14), (10, 28)]


def thread_layer(canvas, top, bottom):
    u = (canvas.X - KX) / 1.6
    cover = ((np.abs(u) < 1) & (canvas.Y >= top) & (canvas.Y < bottom)).astype(np.float32)
    uc = np.clip(u, -1, 1)
    s = Surface(cover, uc, np.zeros_like(u), np.sqrt(1 - uc * uc))
    twist = 0.75 + 0.25 * np.cos((canvas.Y * 1.3 + uc * 2.2) * math.pi)
    return cloth(s, THREAD * 1.6 * twist[..., None], sheen=0.3)


def knot(canvas):
    out = canvas.empty()
    loops = [
        [(KX - 3.5, KNOT_Y - 2), (KX + 3.8, KNOT_Y - 3.5), (KX + 3.5, KNOT_Y + 2.5), (KX - 2.5, KNOT_Y + 3)],
        [(KX + 3.2, KNOT_Y - 4), (KX - 3.8, KNOT_Y - 1), (KX - 3.2, KNOT_Y + 3.5), (KX + 3, KNOT_Y + 1.5)],
        [(KX - 1.5, KNOT_Y - 5), (KX + 2, KNOT_Y), (KX - 1, KNOT_Y + 5)],
    ]
    for pts in loops:
        out = over(out, cloth(tube(canvas, pts, 1.7), THREAD * 1.8, sheen=0.35))
    return out


def binding(canvas):
    """Thread wound round the chillies' stalks where they are tied on."""
    out = canvas.empty()
    for i, dy in enumerate((-2.5, 0, 2.5)):
        y = CHILLI_JOINT + dy
        pts = [(KX - 7 + 0.4 * i, y + 0.8), (KX, y - 0.6), (KX + 7 - 0.4 * i, y + 0.8)]
        out = over(out, cloth(tube(canvas, pts, 1.35), THREAD * 1.8, sheen=0.35))
    return out


def chilli(canvas, dx, degrees, seed):
    rng = np.random.default_rng(seed)
    a = math.radians(degrees)
    top = np.array([KX + dx, CHILLI_JOINT - 1.0])
    down = np.array([math.sin(a), math.cos(a)])
    side = np.array([down[1], -down[0]])
    bend = rng.uniform(-0.12, 0.12) + 0.26 * (1 if degrees >= 0 else -1)
    length = 70 + rng.uniform(-5, 6)
    stalk = [top, top + down * 4 + side * 1.2, top + down * 8]
    body_pts = []
    for t in np.linspace(0, 1, 30):
        offset = side * bend * length * (t**2) * 0.5
        body_pts.append(top + down * (8 + length * t) + offset)
    out = canvas.empty()
    s_body = tube(canvas, body_pts, lambda t: 6.3 * np.maximum(0, 1 - t**2.6) ** 0.55 * (0.88 + 0.12 * np.sin(np.clip(t * 4, 0, math.pi / 2))) + 0.6)
    ridge = 0.92 + 0.08 * np.cos(s_body.across * 5 + s_body.along * 8)
    shade = CHILLI * (0.9 + 0.2 * rng.random()) * ridge[..., None]
    out = over(out, glossy(s_body, shade, gloss=1.0, shininess=60, env_share=0.7, ambient=0.22))
    calyx = tube(canvas, [top + down * 6.5 - side * 5, top + down * 8.5, top + down * 6.5 + side * 5], 2.1)
    out = over(out, glossy(calyx, np.array([0.20, 0.38, 0.10], np.float32), gloss=0.4, shininess=20, env_share=0.25))
    s_stalk = tube(canvas, stalk, 1.3)
    out = over(out, glossy(s_stalk, np.array([0.30, 0.42, 0.16], np.float32), gloss=0.3, shininess=16, env_share=0.2))
    return out


def lemon(canvas):
    centre = LEMON_JOINT + 42

    def radius(y):
        t = (y - centre) / 40.0
        r = 30.5 * np.sqrt(np.maximum(0, 1 - t * t)) ** 0.85
        nub = 3.2 * np.sqrt(np.maximum(0, 1 - ((y - (centre + 41.5)) / 3.2) ** 2))
        stem = 4.0 * np.sqrt(np.maximum(0, 1 - ((y - (centre - 40.5)) / 2.6) ** 2))
        return np.maximum(np.maximum(r, nub), stem) * (y > LEMON_JOINT)

    s = revolution(canvas, KX, 0, radius, axis_angle=0.0)
    pores = noise(canvas, 0.9, seed=8, octaves=2) - 0.5
    nx = s.nx + pores * 0.18
    ny = s.ny + np.roll(pores, 3, axis=0) * 0.18
    nz = np.sqrt(np.maximum(0.01, 1 - nx * nx - ny * ny))
    bumpy = Surface(s.cover, nx, ny, nz)
    tone = 1 - 0.25 * smoothstep(0.5, 1.0, np.abs((canvas.Y - centre) / 41.0))
    colour = LEMON * tone[..., None] + np.array([-0.2, 0.05, 0], np.float32) * (1 - tone)[..., None]
    out = glossy(bumpy, colour, gloss=0.55, shininess=30, env_share=0.4, ambient=0.34)
    tail = thread_layer(canvas, centre + 39, centre + 49)
    tip_knot = tube(canvas, [(KX - 2.6, centre + 47), (KX + 2.6, centre + 48.5), (KX - 1, centre + 50.5)], 1.8)
    ends = [tube(canvas, [(KX - 1, centre + 50.5), (KX - 3.5, centre + 53), (KX - 4.5, centre + 55.5)], 0.9),
            tube(canvas, [(KX + 1, centre + 50.5), (KX + 2.5, centre + 53.5), (KX + 4.0, centre + 56)], 0.9)]
    out = stacked(tail, out, cloth(tip_knot, THREAD * 1.8, sheen=0.35), *[cloth(e, THREAD * 1.8, sheen=0.3) for e in ends])
    return out


def bounds(picture):
    alpha = np.asarray(picture)[..., 3]
    rows = np.where(alpha.max(1) > 0)[0]
    cols = np.where(alpha.max(0) > 0)[0]
    return int(cols[0]), int(rows[0]), int(cols[-1]) + 1, int(rows[-1]) + 1


def piece(canvas, painted, name, **entry):
    """A piece cut to its visible pixels, with its place on the canvas."""
    picture = canvas.picture(painted)
    x0, y0, x1, y1 = bounds(picture)
    x0, y0 = max(0, x0 - 1), max(0, y0 - 1)
    x1, y1 = min(picture.width, x1 + 1), min(picture.height, y1 + 1)
    entry = {"file": name, "center": {"x": (x0 + x1) / 2, "y": (y0 + y1) / 2}, **entry}
    return picture.crop((x0, y0, x1, y1)), entry


def make(folder):
    canvas = Canvas(W, H)
    tall = Canvas(W, H + RESERVOIR)
    thread_tall = thread_layer(tall, 0, RESERVOIR + LEMON_JOINT + 3)
    thread_picture = tall.picture(thread_tall)
    tx0, _, tx1, _ = bounds(thread_picture)
    thread_picture = thread_picture.crop((tx0, 0, tx1, RESERVOIR + LEMON_JOINT + 3))
    pictures = {"pieces/thread.png": thread_picture}
    layers = [
        {
            "file": "pieces/thread.png",
            "center": {"x": (tx0 + tx1) / 2, "y": (LEMON_JOINT + 3 - RESERVOIR) / 2},
            "part": "cord",
        }
    ]
    composite = thread_layer(canvas, 0, LEMON_JOINT + 3)
    for i, (dx, degrees) in enumerate(FAN):
        painted = chilli(canvas, dx, degrees, seed=20 + i)
        composite = over(composite, painted)
        motion = {
            "type": "pull3d",
            "maxDegrees": [12 + 2 * (i % 3), 18 + 3 * (i % 2), 16 + 2 * (i % 3)],
            "speed": 1.05 + 0.09 * i,
            "strength": 0.75 + 0.05 * (i % 4),
            "delay": 0.03 * (i % 3),
        }
        picture, entry = piece(canvas, painted, f"pieces/chilli-{i + 1}.png",
                               anchor={"x": KX + dx, "y": CHILLI_JOINT - 1}, motion=motion)
        pictures[entry["file"]] = picture
        layers.append(entry)
    tied = binding(canvas)
    composite = over(composite, tied)
    picture, entry = piece(canvas, tied, "pieces/binding.png")
    pictures[entry["file"]] = picture
    layers.append(entry)
    fruit = lemon(canvas)
    composite = over(composite, fruit)
    picture, entry = piece(canvas, fruit, "pieces/lemon.png", anchor={"x": KX, "y": LEMON_JOINT}, part="lemon",
                           motion={"type": "pull3d", "maxDegrees": [6, 26, 5], "speed": 0.8, "strength": 0.7, "delay": 0.12})
    pictures[entry["file"]] = picture
    layers.append(entry)
    tied_top = knot(canvas)
    composite = over(composite, tied_top)
    picture, entry = piece(canvas, tied_top, "pieces/knot.png", part="knot")
    pictures[entry["file"]] = picture
    layers.append(entry)
    still = canvas.picture(composite)
    pictures["off.png"] = still
    pictures["on.png"] = still
    design_folder.write(
        folder,
        pictures,
        {
            "name": "Vaviv Everid",
            "status": "live",
            "order": 4,
            "pullType": "object",
            "cordAnchor": {"x": KX, "y": 0},
            "wireColor": "#141312",
            "knot": {"x": KX, "y": KNOT_Y},
            "cordTop": 0,
            "chain": {"chillies": CHILLI_JOINT, "lemon": LEMON_JOINT},
            "topCordMaxExtraPx": 160,
            "layers": layers,
            "idleFlicker": False,
            "swing": {"leanSpeed": 1.2, "leanDamping": 0.7, "maxLean": 1.2},
            "pull": {"dipPx": 24, "tiltDegrees": 4},
        },
    )
