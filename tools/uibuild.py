"""The pieces the scene generators under tools/ build scene objects and UI from: objects,
rect transforms, images, texts, button bindings, labels, the coin label and mesh renderers,
as the scene files (docs/scene-format.md) spell them.

A generator puts tools/ on its import path and imports what it uses:

    sys.path.insert(0, os.path.dirname(HERE))
    from uibuild import obj, rect, stretch, image, text, call  # noqa: E402

Every piece returns plain dicts and lists, written out by json.dumps in the order the keys
are set here: a change in that order changes every generated file. Standard library only.
"""

TEXT = "#ffffff"


def obj(name, components=None, children=None, active=None, position=None, rotation=None, scale=None, template=None,
        **extra):
    """A game object. `extra` (a comment, say) follows the name; position, rotation and scale are
    rounded to 4 places."""
    o = {}
    if template:
        o["template"] = template
    o["name"] = name
    o.update(extra)
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        o["rotation"] = [round(v, 4) for v in rotation]
    if scale is not None:
        o["scale"] = [round(v, 4) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(anchor, size, position=(0, 0), pivot=(0.5, 0.5), anchor_max=None):
    """A rect transform anchored at `anchor` (stretched to `anchor_max` when given); size and
    position are rounded to 2 places."""
    return {"type": "RectTransform", "anchor_min": list(anchor), "anchor_max": list(anchor_max or anchor),
            "pivot": list(pivot), "size_delta": [round(v, 2) for v in size],
            "anchored_position": [round(v, 2) for v in position]}


def stretch(inset=0):
    """A rect transform filling its parent, `inset` in from each edge."""
    return rect((0, 0), (-2 * inset, -2 * inset), anchor_max=(1, 1))


def image(sprite="white_square", color="#ffffff", raycast=False, **extra):
    """An image. It takes no taps unless `raycast` says so; `extra` holds fill settings and
    the like."""
    c = {"type": "Image", "sprite": sprite, "color": color, "raycast_target": raycast}
    c.update(extra)
    return c


def text(value, size=40, color=TEXT, alignment="MiddleCenter", bold=False):
    c = {"type": "Text", "text": value, "font_size": size, "color": color, "alignment": alignment,
         "raycast_target": False}
    if bold:
        c["font_style"] = "Bold"
    return c


def call(operation, target=None, **argument):
    """A binding of a registered operation, for a button or trigger list: `call("Type.Op",
    "Path/To/Object", int=2)`. With no target the scene's one component of that type answers."""
    b = {"call": operation}
    if target:
        b["target"] = target
    b.update(argument)
    return b


def label(name, anchor, size, position, value, font_size=40, color=TEXT, alignment="MiddleCenter", bold=False):
    """A text in a rect of its own."""
    return obj(name, [rect(anchor, size, position), text(value, font_size, color, alignment, bold)])


def full_label(value, size=44, color=TEXT, bold=True, name="Label"):
    """A centred text filling its parent: the caption of a button or tag."""
    return obj(name, components=[stretch(), text(value, size, color, bold=bold)])


def coin_label(icon_color, name="Coins", anchor=(1, 1), position=(-190, -90)):
    """The coin balance the menu pages show at their top right: the value is the object's
    Value child."""
    return obj(name, components=[rect(anchor, (300, 90), position), image("rounded_rect", "#00000090")], children=[
        obj("Icon", components=[rect((0, 0.5), (64, 64), (48, 0)), image("coin", icon_color)]),
        obj("Value", components=[rect((0, 0), (-90, 0), (40, 0), anchor_max=(1, 1)), text("0", 46, TEXT, "MiddleCenter", True)]),
    ])


def material(color, texture=None, shader="standard", glossiness=None, tiling=None):
    m = {"shader": shader, "color": color}
    if texture:
        m["main_texture"] = texture
    if tiling:
        m["main_texture_scale"] = tiling
    if glossiness is not None:
        m["floats"] = {"_Glossiness": glossiness}
    return m


def mesh_renderer(primitive, material):
    """A mesh renderer of a built-in primitive ("box", "plane", "cylinder", ...) or a model."""
    return {"type": "MeshRenderer", "mesh": primitive, "material": material}
