"""A scene file as the game keeps it: one object a line, children on the lines below
their parent, each line indented four spaces a level. Read into a tree of objects whose
lines are kept as they were, so that writing the tree back gives the same bytes and a
script changes only the objects it touches (the other lines stay merge-friendly).

    scene = SceneLines.read(path)
    obj = scene.find("truck0")        # a Line: .data (the object without its children), .children
    obj.set(new_dict)                 # rewritten on output; untouched lines keep their text
    scene.write(path)
"""
import json

INDENT = "    "
OPEN = '"children": ['


def dumps(value):
    return json.dumps(value, separators=(", ", ": "), ensure_ascii=False)


class Line:
    def __init__(self, text, data, children):
        self.text = text          # the object's own text (without closers), None once changed
        self.data = data          # the object without "children"
        self.children = children  # list of Line, or None for an object written without them
        self.parent = None

    @property
    def id(self):
        return self.data.get("id")

    def set(self, data):
        """Replaces the object's own fields (its children stay)."""
        data = dict(data)
        data.pop("children", None)
        self.data = data
        self.text = None

    def own_text(self):
        if self.text is not None and (self.children is None) == (not self.text.endswith(OPEN)):
            return self.text
        if self.children:
            body = dumps(self.data)
            return body[:-1] + (", " if len(self.data) else "") + OPEN
        return dumps(self.data)

    def walk(self):
        yield self
        for c in self.children or []:
            yield from c.walk()


class SceneLines:
    def __init__(self, head, roots, tail):
        self.head = head    # the lines before the first object
        self.roots = roots  # the top-level objects
        self.tail = tail    # the lines after the last object

    @staticmethod
    def read(path):
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        head = []
        i = 0
        while i < len(lines) and not lines[i].startswith(INDENT + "{"):
            head.append(lines[i])
            i += 1
        roots = []
        stack = [(roots, None)]  # the open lists of children and their owner
        decoder = json.JSONDecoder()
        while i < len(lines) and lines[i].startswith(INDENT):
            raw = lines[i]
            depth = (len(raw) - len(raw.lstrip(" "))) // 4 - 1
            text = raw.strip()
            if len(stack) != depth + 1:
                raise ValueError(f"line {i + 1}: indented {depth} levels inside {len(stack) - 1} open objects")
            if text.endswith(OPEN):
                data, _ = decoder.raw_decode(text + "]}")
                data.pop("children", None)
                node = Line(text, data, [])
                owner = stack[-1]
                owner[0].append(node)
                node.parent = owner[1]
                stack.append((node.children, node))
            else:
                data, end = decoder.raw_decode(text)
                own, rest = text[:end], text[end:].rstrip(",")
                node = Line(own, data, None)
                owner = stack[-1]
                owner[0].append(node)
                node.parent = owner[1]
                closes = rest.count("]}")
                if rest != "]}" * closes:
                    raise ValueError(f"line {i + 1}: unexpected text after the object: {rest!r}")
                for _ in range(closes):
                    stack.pop()
            i += 1
        if len(stack) != 1:
            raise ValueError("the objects' children are not all closed")
        return SceneLines(head, roots, lines[i:])

    def all(self):
        for r in self.roots:
            yield from r.walk()

    def find(self, id_):
        for o in self.all():
            if o.id == id_:
                return o
        return None

    def remove(self, node):
        siblings = node.parent.children if node.parent else self.roots
        siblings.remove(node)
        if node.parent is not None and not node.parent.children:
            node.parent.children = None

    def text(self):
        out = list(self.head)

        def emit(nodes, depth):
            for k, n in enumerate(nodes):
                out.append(INDENT * (depth + 1) + n.own_text())
                if n.children:
                    emit(n.children, depth + 1)
                    out[-1] += "]}"
                if k != len(nodes) - 1:
                    out[-1] += ","
        emit(self.roots, 0)
        return "\n".join(out + self.tail)

    def write(self, path):
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.text())
