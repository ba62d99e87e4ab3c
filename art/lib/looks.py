"""Materials shared by the designs: glass, brass, cloth cord, painted wood, paper."""

import numpy as np

from paint import (
    Surface,
    fresnel,
    lambert,
    layer,
    light,
    masked,
    metal,
    over,
    reflect,
    smoothstep,
    specular,
    studio,
)

BRASS = np.array([1.0, 0.76, 0.40], np.float32)
SILVER = np.array([0.93, 0.94, 0.96], np.float32)


def flipped(surface):
    """The inside of the far wall of a glass body, as its reflections see it."""
    return Surface(surface.cover, -surface.nx, -surface.ny, surface.nz)


def glass(surface, tint=(0.62, 0.63, 0.60), density=0.10, reflect_share=1.0, inner_share=0.35, edge=0.5):
    """Clear glass over whatever lies behind: a faint body tint that deepens toward the rim where the light
    crosses more glass, the studio reflected in the front wall, a smaller reflection in the far wall, and a
    thin bright edge where the wall turns away. Returns (body, reflections) layers: the body goes behind
    anything inside the glass, the reflections in front of it."""
    nz = np.clip(surface.nz, 0, 1)
    path = 1.0 / np.maximum(nz, 0.09)
    absorb = 1 - np.exp(-density * path)
    # The wall's thickness seen edge-on: a darker band just inside the rim.
    band = smoothstep(0.12, 0.22, nz) * (1 - smoothstep(0.26, 0.42, nz))
    body_alpha = np.clip(absorb + edge * 0.45 * band, 0, 0.92) * surface.cover
    body = layer(np.asarray(tint, np.float32) * 0.7, body_alpha)

    rx, ry, rz = reflect(surface)
    f = fresnel(surface, 0.05, 3.0)
    front = studio(rx, ry, rz) * f[..., None] * reflect_share
    inner = flipped(surface)
    irx, iry, irz = reflect(inner)
    back = studio(irx, iry, irz) * (fresnel(inner, 0.04, 3.0) * inner_share)[..., None]
    back *= (0.4 + 0.6 * nz)[..., None]
    rim = (1 - smoothstep(0.0, 0.1, nz)) * 0.55 * edge
    glint = front + back + rim[..., None]
    reflections = masked(light(glint), surface.cover)
    return body, reflections


def brass(surface, tint=BRASS, occlusion=None, roughness=0.1):
    rgb = metal(surface, tint, roughness=roughness, diffuse=0.16, occlusion=occlusion)
    # Brass is never black in a room: keep a warm floor under its darkest reflections.
    rgb = np.maximum(rgb, tint * 0.10)
    return layer(np.clip(rgb, 0, 1.0), surface.cover)


def cloth(surface, colour, sheen=0.18, ambient=0.35):
    colour = np.asarray(colour, np.float32)
    d = lambert(surface, wrap=0.4)
    rgb = colour * (ambient + (1 - ambient) * d)[..., None]
    rim = (1 - np.clip(surface.nz, 0, 1)) ** 2
    rgb = rgb + sheen * (specular(surface, shininess=8) * 0.6 + rim * 0.3)[..., None] * (colour * 0.5 + 0.5)
    return layer(np.clip(rgb, 0, 1), surface.cover)


def glossy(surface, colour, gloss=0.7, shininess=50, ambient=0.25, env_share=0.35, cover=None):
    """Lacquer, enamel, plastic: a coloured base with a sharp highlight and the studio in its rim."""
    colour = np.asarray(colour, np.float32)
    d = lambert(surface)
    rgb = colour * (ambient + (1 - ambient) * d)[..., None]
    rx, ry, rz = reflect(surface)
    f = fresnel(surface, 0.04, 4)
    env = studio(rx, ry, rz)
    rgb = rgb + env_share * (f[..., None] * env) + (specular(surface, shininess=shininess) * gloss)[..., None]
    return layer(np.clip(rgb, 0, 1), surface.cover if cover is None else cover)


def stacked(base, *layers):
    out = base
    for each in layers:
        out = over(out, each)
    return out
