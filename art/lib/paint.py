"""The painting kit every design generator shares.

Pictures are painted supersampled, as premultiplied RGBA in floating point, and boxed down at the end, so
that edges are smooth and no colour bleeds into transparent pixels. Geometry is given in pixels of the
finished picture, x to the right and y downwards, like design.json. Directions for shading use the same
axes with z toward the viewer.
"""

import math

import cairo
import numpy as np
from PIL import Image
from scipy import ndimage
from scipy.spatial import cKDTree

SUPERSAMPLE = 4


class Canvas:
    """A picture of width x height units, painted at SUPERSAMPLE times that. With a zoom, the finished
    picture has zoom pixels to a unit, so that a design drawn in units can be made larger as a whole; `ss` is
    always the number of samples to a unit."""

    def __init__(self, width, height, supersample=SUPERSAMPLE, zoom=1.0):
        self.block = supersample
        self.width, self.height = int(round(width * zoom)), int(round(height * zoom))
        self.ss = supersample * zoom
        self.W, self.H = self.width * supersample, self.height * supersample
        ys = (np.arange(self.H, dtype=np.float32) + 0.5) / self.ss
        xs = (np.arange(self.W, dtype=np.float32) + 0.5) / self.ss
        self.X, self.Y = np.meshgrid(xs, ys)

    def empty(self):
        return np.zeros((self.H, self.W, 4), np.float32)

    def picture(self, layer):
        """The finished picture: boxed down, un-premultiplied, eight bits a channel."""
        s = self.block
        small = layer.reshape(self.height, s, self.width, s, 4).mean(axis=(1, 3))
        return to_image(small)

    def coverage(self, draw):
        """The coverage (0..1) of whatever `draw(ctx)` fills in white on a cairo context in picture pixels."""
        surface = cairo.ImageSurface(cairo.FORMAT_A8, self.W, self.H)
        ctx = cairo.Context(surface)
        ctx.scale(self.ss, self.ss)
        ctx.set_source_rgba(1, 1, 1, 1)
        draw(ctx)
        surface.flush()
        stride = surface.get_stride()
        data = np.frombuffer(surface.get_data(), np.uint8).reshape(self.H, stride)[:, : self.W]
        return data.astype(np.float32) / 255.0

    def blur(self, array, sigma):
        """A Gaussian blur of `sigma` picture pixels over the picture's two axes."""
        s = sigma * self.ss
        if array.ndim == 3:
            return ndimage.gaussian_filter(array, (s, s, 0), mode="constant")
        return ndimage.gaussian_filter(array, s, mode="constant")


def to_image(premultiplied):
    """Premultiplied float RGBA to a straight-alpha eight-bit picture."""
    a = np.clip(premultiplied[..., 3], 0, 1)
    rgb = np.where(a[..., None] > 1e-5, premultiplied[..., :3] / np.maximum(a[..., None], 1e-5), 0)
    out = np.dstack([np.clip(rgb, 0, 1), a])
    out = np.round(np.nan_to_num(out) * 255).astype(np.uint8)
    out[out[..., 3] == 0] = 0
    return Image.fromarray(out, "RGBA")


def from_image(image):
    """A straight-alpha picture to premultiplied float RGBA."""
    a = np.asarray(image.convert("RGBA"), np.float32) / 255.0
    a[..., :3] *= a[..., 3:4]
    return a


# ---- Layers ---------------------------------------------------------------------------------------


def layer(rgb, alpha):
    """A premultiplied layer from a colour (a triple or an H x W x 3 array) and an alpha array."""
    alpha = np.clip(alpha, 0, 1).astype(np.float32)
    rgb = np.asarray(rgb, np.float32)
    if rgb.ndim == 1:
        rgb = np.broadcast_to(rgb, alpha.shape + (3,))
    return np.dstack([rgb * alpha[..., None], alpha])


def over(bottom, top):
    return top + bottom * (1 - top[..., 3:4])


def stack(*layers):
    out = layers[0]
    for each in layers[1:]:
        out = over(out, each)
    return out


def light(rgb_light):
    """Emitted or reflected light with nothing behind it, as a layer: over black it shows the light itself,
    over white nearly white; the nearest a plain picture comes to adding light."""
    rgb_light = np.clip(rgb_light, 0, None)
    alpha = np.clip(rgb_light.max(axis=-1), 0, 1)
    rgb = np.minimum(rgb_light, alpha[..., None])
    return np.dstack([rgb, alpha]).astype(np.float32)


def add(bottom, rgb_light):
    """Light added onto a layer: the colour brightens and the light also covers what lies behind."""
    return over(bottom, light(rgb_light))


def masked(layer_, mask):
    return layer_ * np.clip(mask, 0, 1)[..., None]


def hex_rgb(text):
    text = text.lstrip("#")
    return np.array([int(text[i : i + 2], 16) / 255.0 for i in (0, 2, 4)], np.float32)


def mix(a, b, t):
    """a to b by t; a colour triple with an array t gives an array of colours."""
    a, b, t = (np.asarray(v, np.float32) for v in (a, b, t))
    if t.ndim and (a.shape[-1:] == (3,) or b.shape[-1:] == (3,)):
        t = t[..., None]
    return a * (1 - t) + b * t


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


def luminance(rgb):
    return rgb[..., 0] * 0.2126 + rgb[..., 1] * 0.7152 + rgb[..., 2] * 0.0722


# ---- Shapes with normals ----------------------------------------------------------------------------


class Surface:
    """A painted shape: coverage, unit normals (nx, ny, nz) and, where useful, a parameter along it."""

    def __init__(self, cover, nx, ny, nz, along=None, across=None):
        self.cover, self.nx, self.ny, self.nz = cover, nx, ny, nz
        self.along, self.across = along, across

    @property
    def normal(self):
        return self.nx, self.ny, self.nz


def revolution(canvas, cx, top, profile, axis_angle=0.0, samples=600):
    """A body of revolution about an axis through (cx, top), pointing down and turned by `axis_angle`
    radians (positive swings the lower end to the left). `profile(a)` gives the
    radius at distance `a` along the axis (an array function; radius <= 0 means outside).
    `along` is the distance along the axis."""
    c, s = math.cos(axis_angle), math.sin(axis_angle)
    dx, dy = canvas.X - cx, canvas.Y - top
    a = dx * -s + dy * c  # along the axis
    b = dx * c + dy * s  # across it, to the right
    r = profile(a)
    h = 0.5 / canvas.ss
    slope = (profile(a + h) - profile(a - h)) / (2 * h)
    inside = r > 0
    rr = np.maximum(r, 1e-4)
    u = np.clip(b / rr, -1, 1)
    cover = np.clip((r - np.abs(b)) * canvas.ss + 0.5, 0, 1) * inside
    nz = np.sqrt(np.maximum(0, 1 - u * u))
    # Normal in the axis frame: across = u, along = -slope, toward the viewer = nz.
    nb, na = u, -slope
    norm = np.sqrt(nb * nb + na * na + nz * nz) + 1e-9
    nb, na, nzn = nb / norm, na / norm, nz / norm
    nx = nb * c - na * s
    ny = nb * s + na * c
    return Surface(cover.astype(np.float32), nx, ny, nzn, along=a, across=u)


def sample_curve(points, spacing=0.25):
    """A polyline resampled every `spacing` pixels, with the arc length of each sample."""
    p = np.asarray(points, np.float64)
    seg = np.sqrt(((p[1:] - p[:-1]) ** 2).sum(1))
    length = np.concatenate([[0], np.cumsum(seg)])
    n = max(2, int(length[-1] / spacing) + 1)
    t = np.linspace(0, length[-1], n)
    x = np.interp(t, length, p[:, 0])
    y = np.interp(t, length, p[:, 1])
    return np.stack([x, y], 1), t


def bezier(p0, p1, p2, p3, n=64):
    t = np.linspace(0, 1, n)[:, None]
    p0, p1, p2, p3 = (np.asarray(q, np.float64) for q in (p0, p1, p2, p3))
    return (1 - t) ** 3 * p0 + 3 * (1 - t) ** 2 * t * p1 + 3 * (1 - t) * t * t * p2 + t**3 * p3


def catmull(points, n=24):
    """A smooth curve through the points."""
    p = np.asarray(points, np.float64)
    p = np.vstack([2 * p[0] - p[1], p, 2 * p[-1] - p[-2]])
    out = []
    for i in range(1, len(p) - 2):
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        t = np.linspace(0, 1, n, endpoint=False)[:, None]
        out.append(
            0.5
            * (
                2 * p1
                + (-p0 + p2) * t
                + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t
                + (-p0 + 3 * p1 - 3 * p2 + p3) * t**3
            )
        )
    out.append(p[-2][None])
    return np.vstack(out)


def tube(canvas, points, radius, spacing=0.2):
    """A round tube along a polyline; `radius` is a number or a function of the arc length share (0..1).
    `along` is that share at the nearest point of the centre line, `across` the signed offset (-1..1)."""
    pts, arc = sample_curve(points, spacing)
    share = arc / max(arc[-1], 1e-9)
    radii = radius(share) if callable(radius) else np.full(len(pts), float(radius))
    rmax = float(radii.max())
    x0, y0 = pts.min(0) - rmax - 2
    x1, y1 = pts.max(0) + rmax + 2
    ss = canvas.ss
    c0, c1 = max(0, int(x0 * ss)), min(canvas.W, int(math.ceil(x1 * ss)))
    r0, r1 = max(0, int(y0 * ss)), min(canvas.H, int(math.ceil(y1 * ss)))
    cover = np.zeros((canvas.H, canvas.W), np.float32)
    nx = np.zeros_like(cover)
    ny = np.zeros_like(cover)
    nz = np.ones_like(cover)
    along = np.zeros_like(cover)
    across = np.zeros_like(cover)
    if c1 <= c0 or r1 <= r0:
        return Surface(cover, nx, ny, nz, along, across)
    X = canvas.X[r0:r1, c0:c1]
    Y = canvas.Y[r0:r1, c0:c1]
    tree = cKDTree(pts)
    dist, index = tree.query(np.stack([X.ravel(), Y.ravel()], 1))
    dist = dist.reshape(X.shape)
    index = index.reshape(X.shape)
    r = radii[index]
    ox = X - pts[index, 0]
    oy = Y - pts[index, 1]
    # The side of the centre line: the sign of the cross product with the local direction.
    k = np.clip(index, 1, len(pts) - 2)
    tx = pts[k + 1, 0] - pts[k - 1, 0]
    ty = pts[k + 1, 1] - pts[k - 1, 1]
    side = np.sign(tx * oy - ty * ox)
    q = np.clip(dist / np.maximum(r, 1e-4), 0, 1)
    cov = np.clip((r - dist) * ss + 0.5, 0, 1) * (r > 0)
    z = np.sqrt(np.maximum(0, 1 - q * q))
    norm = np.maximum(dist, 1e-6)
    cover[r0:r1, c0:c1] = cov
    nx[r0:r1, c0:c1] = ox / norm * q
    ny[r0:r1, c0:c1] = oy / norm * q
    nz[r0:r1, c0:c1] = z
    along[r0:r1, c0:c1] = share[index]
    across[r0:r1, c0:c1] = -side * q
    return Surface(cover, nx, ny, nz, along, across)


def inflate(canvas, cover, roundness=1.0):
    """Normals for any filled shape, as if it were a cushion: the height grows with the distance from the
    edge, relative to the shape's local thickness."""
    inside = cover > 0.5
    d = ndimage.distance_transform_edt(inside).astype(np.float32)
    local = ndimage.maximum_filter(d, size=int(max(3, d.max() * 1.2)))
    local = ndimage.gaussian_filter(local, max(1.0, d.max() * 0.3))
    q = np.clip(1 - d / np.maximum(local, 1e-3), 0, 1)
    h = np.sqrt(np.maximum(0, 1 - q * q)) * np.maximum(local, 1e-3) * roundness
    h = ndimage.gaussian_filter(h, 1.0)
    gy, gx = np.gradient(h)
    n = np.sqrt(gx * gx + gy * gy + 1)
    return Surface(cover, -gx / n, -gy / n, 1 / n)


# ---- Lighting -------------------------------------------------------------------------------------

KEY = np.array([-0.45, -0.6, 0.66])
KEY = KEY / np.linalg.norm(KEY)


def lambert(surface, direction=KEY, wrap=0.25):
    nx, ny, nz = surface.normal
    d = np.asarray(direction, np.float32)
    d = d / np.linalg.norm(d)
    dot = nx * d[0] + ny * d[1] + nz * d[2]
    return np.clip((dot + wrap) / (1 + wrap), 0, 1)


def reflect(surface):
    """The reflected view direction: the viewer looks along -z."""
    nx, ny, nz = surface.normal
    return 2 * nz * nx, 2 * nz * ny, 2 * nz * nz - 1


def _box(value, lo, hi, soft):
    return smoothstep(lo - soft, lo + soft, value) * (1 - smoothstep(hi - soft, hi + soft, value))


def studio(rx, ry, rz, warm=0.0):
    """The studio the glass and metal reflect: a large window up and to the left with a cross in it, a
    narrow strip light on the right, a dim ceiling, a dark room and a faint warm floor. Light in linear
    units (1 is white); the window is brighter than white so that its reflection stays white on dim
    metal."""
    up = -ry
    az = np.arctan2(rx, rz)  # 0 toward the viewer, positive to the right
    el = np.arcsin(np.clip(up, -1, 1))
    sky = 0.10 + 0.22 * smoothstep(-0.2, 1.0, up)
    floor = 0.06 * smoothstep(0.0, -0.8, up)
    window = _box(az, -1.15, -0.35, 0.06) * _box(el, 0.25, 0.95, 0.06)
    mullion = 1 - 0.75 * (
        (1 - smoothstep(0.0, 0.035, np.abs(az + 0.75))) + (1 - smoothstep(0.0, 0.035, np.abs(el - 0.6)))
    )
    window = window * np.clip(mullion, 0, 1) * (0.85 + 0.15 * smoothstep(0.25, 0.95, el))
    strip = _box(az, 1.35, 1.62, 0.05) * _box(el, -0.35, 0.75, 0.1)
    back = 0.25 * np.exp(-((np.abs(az) - math.pi) ** 2) / 0.5) * smoothstep(-0.3, 0.5, up)
    value = sky + floor + 3.2 * window + 1.4 * strip + back
    rgb = np.stack([value, value, value], -1)
    floor_tint = np.array([1.0, 0.82, 0.62], np.float32)
    rgb = rgb + (floor * 1.2)[..., None] * (floor_tint - 1)
    if warm:
        rgb = rgb * (1 + warm * np.array([0.12, 0.02, -0.1], np.float32))
    return rgb.astype(np.float32)


def fresnel(surface, base=0.04, power=5.0):
    nz = np.clip(surface.nz, 0, 1)
    return base + (1 - base) * (1 - nz) ** power


def specular(surface, direction=KEY, shininess=60.0):
    """A Blinn highlight of a light from `direction`."""
    nx, ny, nz = surface.normal
    d = np.asarray(direction, np.float64)
    d = d / np.linalg.norm(d)
    h = d + np.array([0, 0, 1.0])
    h = h / np.linalg.norm(h)
    dot = np.clip(nx * h[0] + ny * h[1] + nz * h[2], 0, 1)
    return dot**shininess


def metal(surface, tint, roughness=0.12, diffuse=0.12, env=studio, occlusion=None):
    """Polished metal: the studio reflected and tinted, softened by a little roughness."""
    rx, ry, rz = reflect(surface)
    refl = env(rx, ry, rz)
    tint = np.asarray(tint, np.float32)
    lit = lambert(surface)
    rgb = refl * tint + diffuse * lit[..., None] * tint
    if roughness:
        rgb = rgb * (1 - roughness) + roughness * ndimage.uniform_filter(rgb, (3, 3, 1))
    if occlusion is not None:
        rgb = rgb * occlusion[..., None]
    return rgb


def plastic(surface, colour, gloss=0.5, shininess=40, ambient=0.28, env_share=0.18):
    colour = np.asarray(colour, np.float32)
    d = lambert(surface)
    rgb = colour * (ambient + (1 - ambient) * d)[..., None]
    spec = specular(surface, shininess=shininess) * gloss
    rx, ry, rz = reflect(surface)
    env = studio(rx, ry, rz)
    f = fresnel(surface, 0.04, 4)
    rgb = rgb + spec[..., None] + env_share * (f[..., None] * env)
    return rgb


def glow_blob(canvas, cx, cy, rx, ry, power=2.0):
    """A soft round light, 1 at the centre and 0 at the radii."""
    d = np.sqrt(((canvas.X - cx) / rx) ** 2 + ((canvas.Y - cy) / ry) ** 2)
    return np.clip(1 - d, 0, 1) ** power


def noise(canvas, scale, seed, octaves=3):
    """Smooth value noise in 0..1 with features `scale` pixels large."""
    rng = np.random.default_rng(seed)
    out = np.zeros((canvas.H, canvas.W), np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        s = scale / (2**o)
        gw = int(canvas.width / s) + 3
        gh = int(canvas.height / s) + 3
        grid = rng.random((gh, gw)).astype(np.float32)
        zoom = (canvas.H / (canvas.height / s), canvas.W / (canvas.width / s))
        up = ndimage.zoom(grid, zoom, order=3, mode="nearest")[: canvas.H, : canvas.W]
        pad = np.zeros((canvas.H, canvas.W), np.float32)
        pad[: up.shape[0], : up.shape[1]] = up
        out += amp * pad
        total += amp
        amp *= 0.5
    return np.clip(out / total, 0, 1)


def save(image, path):
    image.save(path, "PNG", optimize=True)
