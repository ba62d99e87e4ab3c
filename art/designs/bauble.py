"""02-bauble: a ruby glass bauble with a glitter band, a crimped gold cap and a satin ribbon."""

import math

import numpy as np

import design_folder
from looks import BRASS, brass, cloth, stacked
from paint import (
    Canvas,
    Surface,
    add,
    fresnel,
    lambert,
    layer,
    light,
    masked,
    noise,
    over,
    reflect,
    revolution,
    smoothstep,
    specular,
    studio,
    tube,
)

W, H = 170, 232
CX = 85
RIBBON_HALF = 5
CENTRE_Y, RADIUS = 152, 72
GOLD = np.array([1.0, 0.80, 0.42], np.float32)
RUBY = np.array([0.62, 0.03, 0.07], np.float32)
VIEW_TILT = 0.22  # the bauble is seen from a little above, so its bands curve


def sphere(canvas):
    return revolution(
        canvas, CX, 0, lambda y: np.sqrt(np.maximum(0, RADIUS**2 - (y - CENTRE_Y) ** 2)) * (y > 60)
    )


def band_mask(canvas, s):
    """The glitter band and its two gold lines, painted around the bauble's waist."""
    nx, ny, nz = s.normal
    # The normal as the bauble's own latitude: turned back by the view tilt.
    lat = np.arcsin(np.clip(-ny * math.cos(VIEW_TILT) + nz * math.sin(VIEW_TILT), -1, 1))
    lon = np.arctan2(nx, nz * math.cos(VIEW_TILT) + ny * math.sin(VIEW_TILT))
    wave = 0.07 * np.sin(lon * 5)
    band = smoothstep(-0.20, -0.17, lat + wave) * (1 - smoothstep(0.07, 0.10, lat + wave))
    lines = np.exp(-(((lat + wave + 0.25) / 0.018) ** 2)) + np.exp(-(((lat + wave - 0.15) / 0.018) ** 2))
    return band * s.cover, np.clip(lines, 0, 1) * s.cover


def glitter(canvas, seed):
    rng = np.random.default_rng(seed)
    g = rng.random((canvas.H, canvas.W)).astype(np.float32)
    sparkle = (g > 0.985).astype(np.float32)
    return canvas.blur(sparkle, 0.35) * 6 + noise(canvas, 1.5, seed, 2) * 0.5


def bauble(canvas, lit):
    s = sphere(canvas)
    nz = np.clip(s.nz, 0, 1)
    rx, ry, rz = reflect(s)
    env = studio(rx, ry, rz)
    f = fresnel(s, 0.06, 3.0)
    if lit:
        # Light inside: the glass glows ruby, hottest where the wall faces us, deeper at the rim.
        d = np.sqrt(((canvas.X - CX) / RADIUS) ** 2 + ((canvas.Y - CENTRE_Y - 8) / RADIUS) ** 2)
        core = np.clip(1 - d, 0, 1)
        hot = np.array([1.0, 0.62, 0.36], np.float32)
        glow = np.array([0.88, 0.10, 0.10], np.float32)
        rgb = glow[None, None] * (0.22 + 0.78 * nz**1.3)[..., None] + (hot - glow) * (core**2.2)[..., None]
        rgb = rgb + env * (f * 0.6)[..., None] + (specular(s, shininess=180) * 1.2)[..., None]
    else:
        # Silvered inside: the studio comes back tinted ruby, the outer skin adds white at the rim.
        d = lambert(s)
        rgb = RUBY * (0.18 + 0.35 * d)[..., None] + env * RUBY * 1.1 * (0.5 + 0.5 * nz)[..., None]
        rgb = rgb + env * f[..., None] * 0.9 + (specular(s, shininess=180) * 1.5)[..., None]
    body = layer(np.clip(rgb, 0, 1), s.cover)
    band, lines = band_mask(canvas, s)
    sparkle = glitter(canvas, 11)
    gold_env = env * GOLD * 0.8 + GOLD * 0.25
    if lit:
        gold = GOLD * 0.55 + np.array([1.0, 0.7, 0.3], np.float32) * 0.2
        gold = np.broadcast_to(gold, env.shape) * (0.7 + 0.3 * sparkle[..., None])
    else:
        gold = GOLD * 0.3 + gold_env * (0.6 + 0.6 * sparkle[..., None])
    body = over(body, layer(np.clip(gold, 0, 1), band * 0.92))
    body = over(body, layer(np.clip(gold_env * 1.1 + 0.1, 0, 1), lines))
    return body


def cap(canvas, lit):
    def radius(y):
        neck = np.where((y >= 70) & (y < 84), 13.5, 0)
        top = np.where((y >= 62) & (y < 72), 11.5 + 2 * smoothstep(62, 70, y), neck)
        return top

    s = revolution(canvas, CX, 0, radius)
    ridges = 0.7 + 0.3 * np.cos(np.arcsin(np.clip(s.across, -1, 1)) * 16)
    occ = np.where(canvas.Y > 71, ridges, 1.0)
    c = brass(s, tint=GOLD, occlusion=occ)
    rim = revolution(canvas, CX, 0, lambda y: np.where((y >= 81) & (y < 85), 14.5, 0))
    c = over(c, brass(rim, tint=GOLD))
    if lit:
        c = add(c, np.array([1.0, 0.4, 0.25], np.float32) * (0.3 * smoothstep(76, 85, canvas.Y) * s.cover)[..., None])
    # The wire loop the ribbon runs through.
    loop = tube(canvas, [(CX + 6 * math.sin(a), 56 - 6.5 * math.cos(a)) for a in np.linspace(-2.6, 2.6, 50)], 1.1)
    return over(brass(loop, tint=GOLD), c)


def ribbon(canvas):
    """A flat satin ribbon from the top edge, through the loop, tied in a small knot."""
    X, Y = canvas.X, canvas.Y
    u = np.clip((X - CX) / RIBBON_HALF, -1.5, 1.5)
    cover = ((np.abs(u) < 1) & (Y < 46)).astype(np.float32)
    # Satin: a soft sheen across a slightly curled band.
    curl = 0.25 * u
    nz = np.sqrt(np.maximum(0, 1 - curl**2))
    s = Surface(cover, curl, np.zeros_like(u), nz)
    colour = np.array([0.72, 0.05, 0.09], np.float32)
    base = colour * (0.55 + 0.45 * np.sqrt(np.maximum(0, 1 - u**2)))[..., None]
    sheen = 0.35 * np.exp(-(((u + 0.25) / 0.35) ** 2))
    r = layer(np.clip(base + sheen[..., None] * np.array([1, 0.7, 0.7], np.float32), 0, 1), cover)
    knot_s = revolution(canvas, CX, 0, lambda y: np.where((y >= 38) & (y < 52), 7.5 * np.sqrt(np.maximum(0, 1 - ((y - 45) / 7) ** 2)) + 0.5, 0))
    knot = cloth(knot_s, colour * 1.1, sheen=0.4)
    return over(r, knot)


def draw(lit):
    canvas = Canvas(W, H)
    return canvas.picture(stacked(canvas.empty(), ribbon(canvas), bauble(canvas, lit), cap(canvas, lit)))


def make(folder):
    design_folder.write(
        folder,
        {"off.png": draw(False), "on.png": draw(True)},
        {
            "name": "Bauble",
            "festival": "Christmas",
            "status": "live",
            "order": 2,
            "pullType": "object",
            "cordAnchor": {"x": CX, "y": 0},
            "wireColor": "#b80d17",
            "cordFollowsSize": True,  # as wide as the painted cord at every size: no step where they meet
            "glow": {"inner": "#ff8a66", "outer": "#e0283c", "artColour": 0.25},
            "glowLight": {"inner": "#ff7a52", "outer": "#d81e34", "artColour": 0.2},
            "glowCentre": {"x": CX, "y": CENTRE_Y},
            "glowRadii": {"rx": 132, "ry": 132},
            "glowGlass": {"rx": RADIUS, "ry": RADIUS},
            "glowTop": 74,
            "glowFade": 28,
            "warmUp": 0.3,
            "swing": {"leanSpeed": 1.12, "leanDamping": 0.85, "dipDamping": 0.85},
            "pull": {"dipPx": 30, "tiltDegrees": 5},
        },
    )
