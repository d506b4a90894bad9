"""Writes DXF files as other CAD programs do, with the geometry ezdxf itself
computes for them once every block insertion is expanded.

Usage: make_corpus.py <folder>. For each version it writes <version>.dxf and
<version>.txt; each line of the text file is one primitive: its number of
points, then x y z of each point, in world coordinates."""
import math
import sys

import ezdxf
from ezdxf.disassemble import recursive_decompose, to_primitives

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


def build(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    modern = version != "R12"

    leaf = doc.blocks.new("Leaf", base_point=(0.5, 0.25, 0))
    leaf.add_line((0.5, 0.25, 0), (1.5, 0.25, 0))
    leaf.add_circle((1, 1, 0), 0.5)
    leaf.add_point((2, 2, 0))

    outer = doc.blocks.new("Outer", base_point=(1, 0, 0))
    outer.add_line((1, 0, 0), (2, 0, 0))
    outer.add_arc((0, 0, 0), 2.0, 10, 120)
    outer.add_blockref("Leaf", (3, 0, 0), dxfattribs={"rotation": 45, "xscale": 0.5, "yscale": 0.5})
    outer.add_blockref("Leaf", (0, 3, 0), dxfattribs={"rotation": -30})

    msp.add_blockref("Outer", (10, 0, 0), dxfattribs={"rotation": 90})
    msp.add_blockref("Outer", (-5, 4, 1), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2, "zscale": 2})
    # Non-uniform scale on a block without nested insertions: ezdxf cannot
    # shear a nested insertion, so it is left out of the comparison.
    msp.add_blockref("Leaf", (6, -3, 0), dxfattribs={"rotation": 60, "xscale": 2, "yscale": 3})
    msp.add_blockref("Outer", (2, 2, 0), dxfattribs={"xscale": -1, "rotation": 15})
    msp.add_blockref("Leaf", (1, 1, 2), dxfattribs={"extrusion": (0, 0, -1), "rotation": 20})

    msp.add_line((0, 0, 0), (1, 2, 3))
    msp.add_point((4, 5, 6))
    msp.add_circle((1, 2, 0), 3, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_arc((0, 0, 1), 1.5, 300, 60, dxfattribs={"extrusion": (0.6, 0, 0.8)})
    msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2)])
    face = msp.add_polyface()
    face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    face.append_face([(0, 0, 0), (1, 1, 0), (0, 1, 0)])
    if modern:
        msp.add_ellipse((1, 1, 0), major_axis=(2, 1, 0), ratio=0.4, start_param=5.5, end_param=1.0)
        msp.add_ellipse((0, 0, 3), major_axis=(0, 1, 0), ratio=0.7, dxfattribs={"extrusion": (1, 0, 0)})
        msp.add_lwpolyline([(0, 0, 0, 0, 1), (2, 0, 0, 0, 0), (2, 1, 0, 0, -0.5), (0, 1)], format="xyseb",
                           dxfattribs={"elevation": 2.5})
        msp.add_lwpolyline([(0, 0, 0, 0, 0.3), (3, 0, 0, 0, 0), (3, 2, 0, 0, 1)], format="xyseb", close=True,
                           dxfattribs={"elevation": -1, "extrusion": (0, 0, -1)})
        msp.add_lwpolyline([(1, 1), (4, 1), (4, 3)], dxfattribs={"elevation": 1, "extrusion": (0.3, 0.4, 0.866)})
    return doc


def main(folder):
    for version in VERSIONS:
        doc = build(version)
        doc.saveas(f"{folder}/{version}.dxf")
        doc = ezdxf.readfile(f"{folder}/{version}.dxf")
        with open(f"{folder}/{version}.txt", "w") as out:
            for prim in to_primitives(recursive_decompose(doc.modelspace()), max_flattening_distance=1e-4):
                pts = list(prim.vertices())
                if not pts:
                    continue
                out.write(str(len(pts)) + " " + " ".join(f"{v.x:.9g} {v.y:.9g} {v.z:.9g}" for v in pts) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
