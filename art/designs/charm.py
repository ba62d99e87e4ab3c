"""04-charm, Vaviv Everid: a lemon under a row of green chillies on a knotted black thread. Each part is a
picture of its own, so that the light can bend the thread and swing the chillies and the lemon."""

import math

import numpy as np

import design_folder
from looks import cloth, glossy, stacked
from paint import Canvas, Surface, catmull, noise, over, revolution, smoothstep, tube

W, H = 180, 357
# Drawn in units and painted at four pixels to three units, so that the charm hangs as large as a bulb.
ZOOM = 4 / 3
KX = 90
KNOT_Y = 22
CHILLI_JOINT = 86
LEMON_JOINT = 214
RESERVOIR = 760  # thread above the picture, fed out when the charm hangs lower
# A little lighter than black, with a sheen, so that the thread still reads over a dark desktop.
THREAD = np.array([0.16, 0.14, 0.13], np.float32)
CHILLI = np.array([0.13, 0.50, 0.07], np.float32)
LEMON = np.array([1.0, 0.88, 0.12], np.float32)
# Chillies hang side by side, nearly straight down, as they do when strung through their stalks; each
# (offset from the thread, lean in degrees, length). The outer ones are drawn first, behind.
ROW = [(-30, -9, 100), (30, 8, 104), (-15, -4, 112), (15, 4, 108), (0, 0.5, 118)]


def thread_layer(canvas, top, bottom):
    u = (canvas.X - KX) / 2.1
    cover = ((np.abs(u) < 1) & (canvas.Y >= top) & (canvas.Y < bottom)).astype(np.float32)
    uc = np.clip(u, -1, 1)
    s = Surface(cover, uc, np.zeros_like(u), np.sqrt(1 - uc * uc))
    twist = 0.75 + 0.25 * np.cos((canvas.Y * 1.3 + uc * 2.2) * math.pi)
    return cloth(s, THREAD * 1.6 * twist[..., None], sheen=0.3)


def knot(canvas):
    """An overhand knot: a round lump of wound thread with the loop's crossings showing and two cut ends."""
    out = canvas.empty()
    lump = revolution(canvas, KX, KNOT_Y - 6.5, lambda a: 6.2 * np.sqrt(np.maximum(0, 1 - ((a - 6.5) / 6.5) ** 2)))
    out = over(out, cloth(lump, THREAD * 1.5, sheen=0.45))
    crossings = [
        [(KX - 6, KNOT_Y - 3), (KX, KNOT_Y - 4.5), (KX + 6, KNOT_Y - 1)],
        [(KX - 6, KNOT_Y + 2), (KX + 1, KNOT_Y - 0.5), (KX + 5.5, KNOT_Y + 3.5)],
        [(KX - 4.5, KNOT_Y + 5), (KX + 0.5, KNOT_Y + 2.5), (KX + 4.5, KNOT_Y + 5.5)],
    ]
    for pts in crossings:
        out = over(out, cloth(tube(canvas, catmull(pts, 12), 1.9), THREAD * 2.0, sheen=0.5))
    for pts in ([(KX + 3, KNOT_Y + 4), (KX + 6.5, KNOT_Y + 9), (KX + 8, KNOT_Y + 15)],
                [(KX - 2, KNOT_Y + 5), (KX - 5, KNOT_Y + 10), (KX - 5.5, KNOT_Y + 13)]):
        out = over(out, cloth(tube(canvas, catmull(pts, 12), lambda t: 1.5 - 0.4 * t), THREAD * 1.8, sheen=0.4))
    return out


def binding(canvas):
    """The thread the chillies are strung on: it runs from stalk to stalk in small swags, is wound twice
    round each stalk, and ends in two short cut tails beyond the outer ones."""
    out = canvas.empty()
    y = CHILLI_JOINT + 1.5
    stalks = sorted(KX + dx for dx, _, _ in ROW)
    path = [(stalks[0] - 5, y + 4.5), (stalks[0] - 2.5, y + 0.8)]
    for left, right in zip(stalks[:-1], stalks[1:]):
        path += [(left, y), (left + (right - left) * 0.5, y + 4.2)]
    path += [(stalks[-1], y), (stalks[-1] + 2.5, y + 0.8), (stalks[-1] + 5, y + 4.5)]
    swags = tube(canvas, catmull(path, 12), lambda t: 1.15 + 0.1 * np.sin(t * math.pi))
    out = over(out, cloth(swags, THREAD * 1.5, sheen=0.3))
    for x in stalks:
        for dy in (-1.3, 1.5):
            turn = catmull([(x - 3.1, y + dy + 0.9), (x, y + dy - 0.3), (x + 3.1, y + dy + 0.5)], 8)
            out = over(out, cloth(tube(canvas, turn, 1.2), THREAD * 1.9, sheen=0.45))
    return out


def chilli(canvas, dx, degrees, length, seed):
    """A plump, glossy green chilli: a short curved stalk, a cupped calyx, a shoulder and a long taper whose
    tip hooks to one side."""
    rng = np.random.default_rng(seed)
    a = math.radians(degrees)
    top = np.array([KX + dx, CHILLI_JOINT + 1.0])
    down = np.array([math.sin(a), math.cos(a)])
    side = np.array([down[1], -down[0]])
    hook = (1 if seed % 2 else -1) * rng.uniform(0.10, 0.16)
    body_pts = []
    for t in np.linspace(0, 1, 40):
        sway = side * (length * hook * t**3 + 1.5 * math.sin(t * math.pi * 1.3))
        body_pts.append(top + down * (13 + length * t) + sway)

    def girth(t):
        shoulder = np.clip(t / 0.09, 0, 1) ** 0.5
        return 9.0 * shoulder * np.maximum(0, 1 - t**1.7) ** 0.7 + 0.7

    out = canvas.empty()
    s_body = tube(canvas, body_pts, girth)
    # Chillies are not quite round: faint lengthwise folds, and a darker green towards the tip.
    folds = 0.9 + 0.1 * np.cos(s_body.across * 3.5 + 0.6 * np.sin(s_body.along * 9))
    tone = CHILLI * (0.85 + 0.3 * rng.random()) * folds[..., None]
    tone = tone * (1 - 0.25 * s_body.along)[..., None]
    out = over(out, glossy(s_body, tone, gloss=1.35, shininess=70, env_share=0.9, ambient=0.3))
    calyx = tube(canvas, catmull([top + down * 9 - side * 8.5, top + down * 13.5 + side * 0.5, top + down * 9 + side * 8.5], 10),
                 lambda t: 2.0 + 1.6 * np.sin(t * math.pi))
    out = over(out, glossy(calyx, np.array([0.24, 0.40, 0.10], np.float32), gloss=0.5, shininess=24, env_share=0.3))
    stalk = catmull([top + side * 0.5, top + down * 4 - side * 2.2, top + down * 9], 10)
    s_stalk = tube(canvas, stalk, lambda t: 1.8 + 0.9 * t)
    out = over(out, glossy(s_stalk, np.array([0.40, 0.48, 0.20], np.float32), gloss=0.35, shininess=18, env_share=0.2))
    return out


def lemon(canvas):
    centre = LEMON_JOINT + 54

    def radius(y):
        t = (y - centre) / 51.0
        r = 36 * np.sqrt(np.maximum(0, 1 - t * t)) ** 0.72
        nub = 4.5 * np.sqrt(np.maximum(0, 1 - ((y - (centre + 52.5)) / 4.0) ** 2))
        stem = 5.5 * np.sqrt(np.maximum(0, 1 - ((y - (centre - 51.5)) / 3.2) ** 2))
        return np.maximum(np.maximum(r, nub), stem) * (y > LEMON_JOINT)

    s = revolution(canvas, KX, 0, radius, axis_angle=0.0)
    pores = noise(canvas, 0.9, seed=8, octaves=2) - 0.5
    nx = s.nx + pores * 0.18
    ny = s.ny + np.roll(pores, 3, axis=0) * 0.18
    nz = np.sqrt(np.maximum(0.01, 1 - nx * nx - ny * ny))
    bumpy = Surface(s.cover, nx, ny, nz)
    tone = 1 - 0.25 * smoothstep(0.5, 1.0, np.abs((canvas.Y - centre) / 52.0))
    colour = LEMON * tone[..., None] + np.array([-0.2, 0.05, 0], np.float32) * (1 - tone)[..., None]
    out = glossy(bumpy, colour, gloss=0.55, shininess=30, env_share=0.4, ambient=0.34)
    tail = thread_layer(canvas, centre + 50, centre + 61)
    tip_knot = tube(canvas, catmull([(KX - 3.5, centre + 59), (KX + 3.5, centre + 60.5), (KX - 1, centre + 63.5)], 10), 2.4)
    ends = [tube(canvas, [(KX - 1, centre + 63), (KX - 4.5, centre + 67), (KX - 5.5, centre + 71)], 1.2),
            tube(canvas, [(KX + 1, centre + 63), (KX + 3.5, centre + 68), (KX + 5.0, centre + 72)], 1.2)]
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


def px(units):
    """A length in units as pixels of the finished pictures."""
    return round(units * ZOOM, 2)


def point(x, y):
    return {"x": px(x), "y": px(y)}


def make(folder):
    canvas = Canvas(W, H, zoom=ZOOM)
    tall = Canvas(W, H + RESERVOIR, zoom=ZOOM)
    thread_tall = thread_layer(tall, 0, RESERVOIR + LEMON_JOINT + 3)
    thread_picture = tall.picture(thread_tall)
    tx0, _, tx1, _ = bounds(thread_picture)
    thread_picture = thread_picture.crop((tx0, 0, tx1, round(px(RESERVOIR + LEMON_JOINT + 3))))
    pictures = {"pieces/thread.png": thread_picture}
    layers = [
        {
            "file": "pieces/thread.png",
            "center": {"x": (tx0 + tx1) / 2, "y": round(px(LEMON_JOINT + 3)) - thread_picture.height / 2},
            "part": "cord",
        }
    ]
    composite = thread_layer(canvas, 0, LEMON_JOINT + 3)
    for i, (dx, degrees, length) in enumerate(ROW):
        painted = chilli(canvas, dx, degrees, length, seed=20 + i)
        composite = over(composite, painted)
        motion = {
            "type": "pull3d",
            "maxDegrees": [12 + 2 * (i % 3), 18 + 3 * (i % 2), 16 + 2 * (i % 3)],
            "speed": 1.05 + 0.09 * i,
            "strength": 0.75 + 0.05 * (i % 4),
            "delay": 0.03 * (i % 3),
        }
        picture, entry = piece(canvas, painted, f"pieces/chilli-{i + 1}.png",
                               anchor=point(KX + dx, CHILLI_JOINT), motion=motion)
        pictures[entry["file"]] = picture
        layers.append(entry)
    tied = binding(canvas)
    composite = over(composite, tied)
    picture, entry = piece(canvas, tied, "pieces/binding.png")
    pictures[entry["file"]] = picture
    layers.append(entry)
    fruit = lemon(canvas)
    composite = over(composite, fruit)
    picture, entry = piece(canvas, fruit, "pieces/lemon.png", anchor=point(KX, LEMON_JOINT), part="lemon",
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
            "cordAnchor": point(KX, 0),
            "wireColor": "#141312",
            "knot": point(KX, KNOT_Y),
            "cordTop": 0,
            "chain": {"chillies": px(CHILLI_JOINT), "lemon": px(LEMON_JOINT)},
            "topCordMaxExtraPx": 200,
            "sizeLimitScale": 1.35,
            "layers": layers,
            "idleFlicker": False,
            "swing": {"leanSpeed": 1.2, "leanDamping": 0.7, "maxLean": 1.2},
            "pull": {"dipPx": 30, "tiltDegrees": 4},
        },
    )
