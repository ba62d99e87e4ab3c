"""05-slot-machine: a red enamel one-armed bandit with chrome trim, a lit marquee, three reels, a lever
that swings toward the viewer, and a chain to hang it by."""

import math

import numpy as np

import design_folder
from looks import BRASS, SILVER, brass, glossy, stacked
from paint import (
    Canvas,
    Surface,
    add,
    hex_rgb,
    inflate,
    layer,
    light,
    masked,
    over,
    revolution,
    smoothstep,
    tube,
)

# Drawn in units and painted at five pixels to four units, so that the machine hangs as large as a bulb.
ZOOM = 1.25
CASING_W, CASING_H = 200, 252
RING = (100, 13)
REELS = [(33, 100, 44, 70), (78, 100, 44, 70), (123, 100, 44, 70)]
STRIP_W, PITCH = 40, 56
SYMBOLS = ["cherry", "lemon", "bell", "seven", "bar", "star", "plum", "bulb"]
LEVER_TOP_LEFT = (172, 40)
LEVER_W, LEVER_H = 48, 212
PIVOT = (190, 150)
ARM = 84
LEVER_FRAMES = 12
CHAIN_W, TILE_H, END_H = 12.8, 22.4, 30.4  # whole pixels once zoomed, the chain centred on one
RED = np.array([0.72, 0.05, 0.06], np.float32)
CHROME = np.array([0.92, 0.93, 0.95], np.float32)
CREAM = np.array([0.97, 0.94, 0.86], np.float32)


def rounded(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def filled(canvas, shape):
    def draw(ctx):
        shape(ctx)
        ctx.fill()

    return canvas.coverage(draw)


def box_surface(cover, canvas, x0, x1, bevel):
    """A slab with rounded upright edges: flat in front, turning away at the left and right."""
    dl = (canvas.X - x0) / bevel
    dr = (x1 - canvas.X) / bevel
    nx = np.where(dl < 1, -(1 - np.clip(dl, 0, 1)), 0) + np.where(dr < 1, 1 - np.clip(dr, 0, 1), 0)
    nx = np.clip(nx, -0.95, 0.95)
    return Surface(cover, nx, np.zeros_like(nx) - 0.05, np.sqrt(1 - nx * nx - 0.0025))


def chrome(surface, dark=0.0):
    from paint import metal

    rgb = metal(surface, CHROME * (1 - dark), roughness=0.06, diffuse=0.08)
    return layer(np.clip(rgb, 0, 1), surface.cover)


def ring_tube(canvas, cx, cy, rx, ry, r, a0=0.0, a1=2 * math.pi):
    pts = [(cx + rx * math.sin(a), cy - ry * math.cos(a)) for a in np.linspace(a0, a1, 90)]
    return tube(canvas, pts, r)


def marquee(canvas, lit):
    cx, base, rx, ry = 100, 68, 80, 48

    def dome(ctx):
        ctx.save()
        ctx.translate(cx, base)
        ctx.scale(rx, ry)
        ctx.arc(0, 0, 1, math.pi, 2 * math.pi)
        ctx.close_path()
        ctx.restore()

    cover = filled(canvas, dome)
    X, Y = canvas.X, canvas.Y
    # A sunburst of cream and red rays behind a gold star.
    ang = np.arctan2(X - cx, base + 6 - Y)
    rays = (np.cos(ang * 14) > 0).astype(np.float32)
    rays = smoothstep(-0.15, 0.15, np.cos(ang * 14))
    panel = CREAM * (1 - rays[..., None]) + np.array([0.85, 0.22, 0.12], np.float32) * rays[..., None]
    dist = np.sqrt(((X - cx) / rx) ** 2 + ((Y - base) / ry) ** 2)
    if lit:
        glow = 0.75 + 0.35 * np.clip(1 - dist, 0, 1)
        rgb = panel * glow[..., None] + np.array([0.25, 0.15, 0.0], np.float32) * np.clip(1 - dist, 0, 1)[..., None]
    else:
        rgb = panel * (0.55 + 0.15 * np.clip(1 - dist, 0, 1))[..., None]
    out = layer(np.clip(rgb, 0, 1), cover)
    # The gold star.
    def star(ctx):
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            r = 19 if k % 2 == 0 else 8
            (ctx.move_to if k == 0 else ctx.line_to)(cx + r * math.cos(a), base - 20 + r * math.sin(a))
        ctx.close_path()

    s = inflate(canvas, filled(canvas, star), 0.8)
    st = brass(s, tint=np.array([1.0, 0.82, 0.35], np.float32))
    if lit:
        st = add(st, np.array([0.35, 0.25, 0.05], np.float32) * s.cover[..., None])
    out = over(out, st)
    # Chrome rim along the arch, with marquee bulbs.
    rim = ring_tube(canvas, cx, base, rx - 3, ry - 3, 3.4, -math.pi / 2, math.pi / 2)
    out = over(out, chrome(rim))
    for k in range(9):
        a = -math.pi / 2 + (k + 0.5) * math.pi / 9
        bx, by = cx + (rx - 3) * math.sin(a), base - (ry - 3) * math.cos(a)
        bulb = revolution(canvas, bx, 0, lambda y, by=by: 3.4 * np.sqrt(np.maximum(0, 1 - ((y - by) / 3.4) ** 2)))
        colour = np.array([1.0, 0.8, 0.35], np.float32)
        if lit:
            d = np.sqrt((X - bx) ** 2 + (Y - by) ** 2)
            out = over(out, layer(np.array([1.0, 0.97, 0.85], np.float32), bulb.cover))
            out = add(out, colour * (np.clip(1 - d / 8, 0, 1) ** 2 * 0.8)[..., None])
        else:
            out = over(out, glossy(bulb, colour * 0.45, gloss=0.8, shininess=60, env_share=0.6))
    return out


def body(canvas, lit):
    X, Y = canvas.X, canvas.Y

    def shape(ctx):
        ctx.rectangle(16, 66, 168, 20)
        rounded(ctx, 16, 70, 168, 162, 11)

    cover = filled(canvas, shape)
    s = box_surface(cover, canvas, 16, 184, 12)
    enamel = glossy(s, RED, gloss=0.5, shininess=40, env_share=0.7, ambient=0.3)
    # A chrome strip joins the marquee to the cabinet.
    strip = filled(canvas, lambda ctx: ctx.rectangle(14, 64, 172, 7))
    ny = -np.cos((Y - 64) / 7 * math.pi)
    trim = chrome(Surface(strip, np.zeros_like(ny), ny * 0.8, np.sqrt(1 - 0.64 * ny * ny)))
    out = over(enamel, trim)
    # The reel panel: a chrome bezel round a dark plate with the three windows cut out of it.
    bezel = filled(canvas, lambda ctx: rounded(ctx, 25, 91, 150, 88, 8))
    plate = filled(canvas, lambda ctx: rounded(ctx, 29, 95, 142, 80, 6))
    bs = inflate(canvas, bezel * (1 - plate) + 0.0, 0.6)
    out = over(out, chrome(Surface(np.clip(bezel - plate, 0, 1), bs.nx, bs.ny, bs.nz)))
    out = over(out, layer(np.array([0.10, 0.08, 0.08], np.float32), plate))
    for x, y, w, h in REELS:
        frame = filled(canvas, lambda ctx, x=x, y=y, w=w, h=h: rounded(ctx, x - 2, y - 2, w + 4, h + 4, 3))
        out = over(out, chrome(inflate(canvas, frame, 0.3), dark=0.2))
    # The windows themselves are open: the reels behind them show through.
    for x, y, w, h in REELS:
        hole = filled(canvas, lambda ctx, x=x, y=y, w=w, h=h: ctx.rectangle(x, y, w, h))
        out = out * (1 - hole)[..., None]
    # Three buttons and the payout tray with a few coins in it.
    for i, colour in enumerate(("#ffb21e", "#2fd158", "#ff3b30")):
        bx = 72 + 28 * i
        b = revolution(canvas, bx, 0, lambda yy: 5.5 * np.sqrt(np.maximum(0, 1 - ((yy - 191) / 5.5) ** 2)))
        c = hex_rgb(colour)
        out = over(out, chrome(revolution(canvas, bx, 0, lambda yy: 7.2 * np.sqrt(np.maximum(0, 1 - ((yy - 191) / 7.2) ** 2)))))
        if lit:
            out = over(out, glossy(b, c * 0.6 + 0.4, gloss=0.7, shininess=50, env_share=0.3))
            d = np.sqrt((X - bx) ** 2 + (Y - 191) ** 2)
            out = add(out, c * (np.clip(1 - d / 10, 0, 1) ** 2 * 0.6)[..., None])
        else:
            out = over(out, glossy(b, c * 0.45, gloss=0.8, shininess=60, env_share=0.5))
    tray = filled(canvas, lambda ctx: rounded(ctx, 50, 205, 100, 22, 6))
    inner = filled(canvas, lambda ctx: rounded(ctx, 55, 209, 90, 14, 4))
    ts = inflate(canvas, tray, 0.5)
    out = over(out, chrome(Surface(np.clip(tray - inner, 0, 1), ts.nx, ts.ny, ts.nz)))
    hollow = np.array([0.12, 0.10, 0.10], np.float32) * (0.6 + 0.4 * smoothstep(209, 223, Y))[..., None]
    out = over(out, layer(hollow, inner))
    for cx, cy, tilt in ((82, 218, 0.35), (96, 219, 0.3), (110, 217, 0.4), (124, 219, 0.3)):
        coin = filled(canvas, lambda ctx, cx=cx, cy=cy, tilt=tilt: (ctx.save(), ctx.translate(cx, cy), ctx.scale(7, 7 * tilt), ctx.arc(0, 0, 1, 0, 2 * math.pi), ctx.restore()))
        out = over(out, brass(inflate(canvas, coin, 0.4), tint=np.array([1.0, 0.8, 0.35], np.float32)))
    return out


def plinth(canvas):
    cover = filled(canvas, lambda ctx: rounded(ctx, 8, 228, 184, 22, 5))
    s = box_surface(cover, canvas, 8, 192, 8)
    base = glossy(s, np.array([0.10, 0.09, 0.09], np.float32), gloss=0.7, shininess=50, env_share=0.6)
    edge = filled(canvas, lambda ctx: ctx.rectangle(10, 228, 180, 4))
    ny = -np.cos((canvas.Y - 228) / 4 * math.pi)
    return over(base, chrome(Surface(edge, np.zeros_like(ny), ny * 0.7, np.sqrt(1 - 0.49 * ny * ny))))


def hub(canvas):
    s = revolution(canvas, PIVOT[0] - 2, 0, lambda y: 12 * np.sqrt(np.maximum(0, 1 - ((y - PIVOT[1]) / 12) ** 2)))
    return chrome(s)


def hanger(canvas):
    return brass(ring_tube(canvas, RING[0], RING[1], 8, 8, 2.4))


def windows(canvas, lit):
    """The glass over the reels: dark toward the top and bottom where the drums turn away, a streak of
    reflection, a red pay line, and in the lit machine the warm light that shows the symbols."""
    out = canvas.empty()
    for x, y, w, h in REELS:
        inside = filled(canvas, lambda ctx, x=x, y=y, w=w, h=h: ctx.rectangle(x, y, w, h))
        v = (canvas.Y - (y + h / 2)) / (h / 2)
        turn = np.clip(np.abs(v), 0, 1) ** 2.2
        shade = 0.30 + 0.55 * turn if not lit else 0.62 * turn
        dark = layer(np.array([0.0, 0.0, 0.0], np.float32), inside * shade)
        out = over(out, dark)
        if lit:
            warm = np.array([1.0, 0.78, 0.45], np.float32) * (0.10 * (1 - turn))[..., None]
            out = add(out, warm * inside[..., None])
        u = (canvas.X - x) / w
        streak = np.exp(-(((u - 0.28 + 0.25 * v) / 0.09) ** 2)) * 0.22
        out = add(out, np.stack([streak] * 3, -1) * inside[..., None])
        payline = np.exp(-(((canvas.Y - (y + h / 2)) / 0.6) ** 2)) * 0.7
        out = over(out, layer(np.array([0.9, 0.08, 0.06], np.float32), payline * inside))
    return out


def casing(lit, with_ring=True):
    canvas = Canvas(CASING_W, CASING_H, zoom=ZOOM)
    parts = [canvas.empty(), hub(canvas), marquee(canvas, lit), body(canvas, lit), plinth(canvas), windows(canvas, lit)]
    if with_ring:
        parts.append(hanger(canvas))
    return canvas.picture(stacked(*parts))


# ---- Reel strip -------------------------------------------------------------------------------------


def symbol(canvas, name, cx, cy):
    X, Y = canvas.X, canvas.Y
    out = canvas.empty()
    if name == "cherry":
        stems = tube(canvas, [(cx - 7, cy + 4), (cx - 3, cy - 8), (cx + 2, cy - 13)], 1.0)
        stems2 = tube(canvas, [(cx + 7, cy + 5), (cx + 5, cy - 6), (cx + 2, cy - 13)], 1.0)
        leaf = inflate(canvas, filled(canvas, lambda ctx: (ctx.save(), ctx.translate(cx + 7, cy - 13), ctx.rotate(-0.4), ctx.scale(7, 3), ctx.arc(0, 0, 1, 0, 2 * math.pi), ctx.restore())), 0.5)
        out = stacked(out, glossy(stems, np.array([0.35, 0.45, 0.12], np.float32), gloss=0.3), glossy(stems2, np.array([0.35, 0.45, 0.12], np.float32), gloss=0.3), glossy(leaf, np.array([0.2, 0.6, 0.15], np.float32), gloss=0.5))
        for bx, by in ((cx - 7, cy + 7), (cx + 7, cy + 8)):
            b = revolution(canvas, bx, 0, lambda y, by=by: 7.5 * np.sqrt(np.maximum(0, 1 - ((y - by) / 7.5) ** 2)))
            out = over(out, glossy(b, np.array([0.80, 0.04, 0.10], np.float32), gloss=1.0, shininess=60, env_share=0.6))
    elif name == "lemon":
        s = revolution(canvas, cx, 0, lambda y: 9.5 * np.sqrt(np.maximum(0, 1 - ((y - cy) / 15) ** 2)) ** 0.9, axis_angle=0)
        # Lay the lemon on its side.
        s2 = revolution(canvas, cx - 15, cy, lambda a: 11 * np.sqrt(np.maximum(0, 1 - ((a - 15) / 15) ** 2)) ** 0.85 + 1.6 * np.exp(-((a - 0.5) / 1.2) ** 2) + 1.6 * np.exp(-((a - 29.5) / 1.2) ** 2), axis_angle=math.pi / 2)
        del s
        out = glossy(s2, np.array([1.0, 0.86, 0.12], np.float32), gloss=0.6, shininess=40, env_share=0.4)
    elif name == "bell":
        def radius(y):
            t = (y - (cy - 14)) / 26
            r = 4 + 9 * np.clip(t, 0, 1) ** 1.3 + 3 * smoothstep(0.8, 1.0, t)
            return np.where((t >= 0) & (t <= 1), r, 0)

        s = revolution(canvas, cx, 0, radius)
        knob = revolution(canvas, cx, 0, lambda y: 3 * np.sqrt(np.maximum(0, 1 - ((y - (cy - 15)) / 3) ** 2)))
        clapper = revolution(canvas, cx, 0, lambda y: 3.4 * np.sqrt(np.maximum(0, 1 - ((y - (cy + 13.5)) / 3.4) ** 2)))
        gold = np.array([1.0, 0.78, 0.30], np.float32)
        out = stacked(out, brass(clapper, tint=gold * 0.8), brass(s, tint=gold), brass(knob, tint=gold))
    elif name == "seven":
        def seven(ctx):
            ctx.move_to(cx - 12, cy - 15)
            ctx.line_to(cx + 12, cy - 15)
            ctx.line_to(cx + 12, cy - 9)
            ctx.curve_to(cx + 4, cy - 2, cx - 1, cy + 6, cx - 2, cy + 16)
            ctx.line_to(cx - 10, cy + 16)
            ctx.curve_to(cx - 9, cy + 5, cx - 3, cy - 3, cx + 4, cy - 9)
            ctx.line_to(cx - 12, cy - 9)
            ctx.close_path()

        def outline(ctx):
            seven(ctx)
            ctx.set_line_width(3.2)
            ctx.set_line_join(1)
            ctx.stroke_preserve()
            ctx.fill()

        rim = canvas.coverage(outline)
        core = filled(canvas, seven)
        out = over(out, brass(inflate(canvas, rim, 0.4), tint=np.array([1.0, 0.8, 0.3], np.float32)))
        out = over(out, glossy(inflate(canvas, core, 0.6), np.array([0.85, 0.05, 0.06], np.float32), gloss=0.9, shininess=50, env_share=0.5))
    elif name == "bar":
        for dy in (-8, 8):
            plate = filled(canvas, lambda ctx, dy=dy: rounded(ctx, cx - 16, cy + dy - 6, 32, 12, 3))
            out = over(out, glossy(inflate(canvas, plate, 0.3), np.array([0.06, 0.06, 0.07], np.float32), gloss=0.8, shininess=50, env_share=0.6))
            line = filled(canvas, lambda ctx, dy=dy: (rounded(ctx, cx - 12, cy + dy - 2, 24, 4, 2)))
            out = over(out, layer(np.array([0.95, 0.80, 0.35], np.float32), line))
    elif name == "star":
        def star(ctx):
            for k in range(10):
                a = -math.pi / 2 + k * math.pi / 5
                r = 16 if k % 2 == 0 else 7
                (ctx.move_to if k == 0 else ctx.line_to)(cx + r * math.cos(a), cy + 1 + r * math.sin(a))
            ctx.close_path()

        s = inflate(canvas, filled(canvas, star), 0.9)
        out = brass(s, tint=np.array([1.0, 0.84, 0.30], np.float32))
    elif name == "plum":
        s = revolution(canvas, cx, 0, lambda y: 13 * np.sqrt(np.maximum(0, 1 - ((y - cy - 2) / 14) ** 2)))
        out = glossy(s, np.array([0.40, 0.10, 0.45], np.float32), gloss=0.9, shininess=50, env_share=0.5)
        out = stacked(out, glossy(tube(canvas, [(cx, cy - 11), (cx + 2, cy - 17)], 1.1), np.array([0.4, 0.3, 0.12], np.float32), gloss=0.2))
    elif name == "bulb":
        def radius(y):
            globe = 11 * np.sqrt(np.maximum(0, 1 - ((y - (cy - 3)) / 11) ** 2))
            neck = np.where((y > cy + 2) & (y < cy + 10), 6 - 1.2 * smoothstep(cy + 2, cy + 6, y), 0)
            return np.maximum(globe, neck)

        s = revolution(canvas, cx, 0, radius)
        glass = glossy(s, np.array([1.0, 0.85, 0.35], np.float32), gloss=1.0, shininess=70, env_share=0.5)
        cap = revolution(canvas, cx, 0, lambda y: np.where((y >= cy + 8) & (y < cy + 16), 5.2 - 0.6 * np.cos((y - cy) * 2.2), 0))
        out = stacked(out, glass, brass(cap, tint=SILVER * 0.9))
        d = np.sqrt((X - cx) ** 2 + (Y - cy + 3) ** 2)
        out = add(out, np.array([1.0, 0.7, 0.2], np.float32) * (np.clip(1 - d / 7, 0, 1) ** 2 * 0.6 * s.cover)[..., None])
    return out


def reel_strip():
    canvas = Canvas(STRIP_W, PITCH * len(SYMBOLS), zoom=ZOOM)
    paper = layer(CREAM, np.ones((canvas.H, canvas.W), np.float32))
    out = paper
    for i, name in enumerate(SYMBOLS):
        out = over(out, symbol(canvas, name, STRIP_W / 2, PITCH * i + PITCH / 2))
    return canvas.picture(out)


# ---- Lever and chain --------------------------------------------------------------------------------


def lever_frame(angle):
    """The lever turned `angle` radians from straight up about the pivot, its knob coming toward the
    viewer at mid-travel and so drawn a little larger there."""
    canvas = Canvas(LEVER_W, LEVER_H, zoom=ZOOM)
    px, py = PIVOT[0] - LEVER_TOP_LEFT[0], PIVOT[1] - LEVER_TOP_LEFT[1]
    depth = ARM * math.sin(angle)
    near = 1 + depth / 420
    bx = px + 9 + depth * 0.09
    by = py - ARM * math.cos(angle) * near
    radius = 10.5 * near
    arm = tube(canvas, [(px, py), (px + 6, py + (by - py) * 0.12), (bx, by)], lambda t: 3.4 - 0.8 * t)
    knob = revolution(canvas, bx, 0, lambda y: radius * np.sqrt(np.maximum(0, 1 - ((y - by) / radius) ** 2)))
    cap = revolution(canvas, px, 0, lambda y: 6.5 * np.sqrt(np.maximum(0, 1 - ((y - py) / 6.5) ** 2)))
    out = stacked(canvas.empty(), chrome(arm), chrome(cap, dark=0.1),
                  glossy(knob, np.array([0.82, 0.05, 0.07], np.float32), gloss=1.0, shininess=70, env_share=0.7))
    return canvas.picture(out), [pixels(bx), pixels(by), pixels(radius)]


def chain_tile():
    canvas = Canvas(CHAIN_W, TILE_H, zoom=ZOOM)
    c = CHAIN_W / 2
    bar = tube(canvas, [(c, -6), (c, 6)], 1.5)
    bar2 = tube(canvas, [(c, TILE_H - 6), (c, TILE_H + 6)], 1.5)
    link = ring_tube(canvas, c, TILE_H / 2, 4.2, 7.4, 1.5)
    out = stacked(canvas.empty(), chrome(bar, dark=0.15), chrome(bar2, dark=0.15), chrome(link))
    return canvas.picture(out)


def chain_end():
    canvas = Canvas(CHAIN_W, END_H, zoom=ZOOM)
    c = CHAIN_W / 2
    bar = tube(canvas, [(c, -6), (c, 6)], 1.5)
    link = ring_tube(canvas, c, 17.5, 4.2, 10.5, 1.5)
    return canvas.picture(stacked(canvas.empty(), chrome(bar, dark=0.15), chrome(link)))


def pixels(units):
    """A length in units as pixels of the finished pictures."""
    return round(units * ZOOM, 2)


def point(units):
    return {"x": pixels(units[0]), "y": pixels(units[1])}


def make(folder):
    pictures = {
        "casing-off.png": casing(False),
        "casing-on.png": casing(True),
        "reel-strip.png": reel_strip(),
        "chain-tile.png": chain_tile(),
        "chain-end.png": chain_end(),
    }
    dock = tuple(round(pixels(v)) for v in (84, 0, 32, 26.4))
    box = (dock[0], dock[1], dock[0] + dock[2], dock[1] + dock[3])
    pictures["dock-top-off.png"] = casing(False, with_ring=False).crop(box)
    pictures["dock-top-on.png"] = casing(True, with_ring=False).crop(box)
    frames, balls = [], []
    start, end = 0.22, math.pi - 0.32
    for i in range(LEVER_FRAMES):
        picture, ball = lever_frame(start + (end - start) * i / (LEVER_FRAMES - 1))
        name = f"lever/{i:02d}.png"
        pictures[name] = picture
        frames.append(name)
        balls.append(ball)
    end_below = pixels(12)
    design_folder.write(
        folder,
        pictures,
        {
            "name": "Slot machine",
            "status": "live",
            "order": 5,
            "pullType": "object",
            "cordAnchor": point(RING),
            "wireColor": "#8d9096",
            "sizeLimitScale": 1.4,
            "idleFlicker": True,
            "slot": {
                "casingOff": "casing-off.png",
                "casingOn": "casing-on.png",
                "dockTopOff": "dock-top-off.png",
                "dockTopOn": "dock-top-on.png",
                "dockTop": {"x": dock[0], "y": dock[1], "width": dock[2], "height": dock[3]},
                "reelStrip": "reel-strip.png",
                "reels": [{"x": pixels(x), "y": pixels(y), "width": pixels(w), "height": pixels(h)} for x, y, w, h in REELS],
                "symbolPitch": pixels(PITCH),
                "loopDistance": pixels(PITCH * len(SYMBOLS)),
                "firstSymbolCentreY": pixels(PITCH / 2),
                "symbols": SYMBOLS,
                "leverFrames": frames,
                "leverTopLeft": point(LEVER_TOP_LEFT),
                "leverPivot": point(PIVOT),
                "balls": balls,
                "chainTile": "chain-tile.png",
                "chainEnd": "chain-end.png",
                "ringHole": point(RING),
                "chainEndBelowHole": end_below,
                "shortestChain": pixels(36),
            },
            "swing": {"leanSpeed": 0.72, "leanDamping": 1.45, "dipSpring": 0.75, "dipDamping": 1.2,
                      "maxLean": 0.6, "maxLeanDegrees": 6},
            "pull": {"dipPx": 14, "dockDipPx": 6, "tiltDegrees": 1},
        },
    )
