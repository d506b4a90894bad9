"""Drawings written by another CAD library (ezdxf), and what that library reads
in a file this program wrote.

Usage:
  make_exchange.py make <folder>   writes the drawings below into the folder
  make_exchange.py check <file>    prints what ezdxf reads in the file, after
                                   its auditor ran, one fact per line
"""
import math
import sys

import ezdxf


def make(folder):
    # Layers and an accented text, in a pre-R2007 file (Windows-1252).
    doc = ezdxf.new("R2000")
    doc.layers.add("Voilé", color=3)
    doc.layers.add("Red", color=1)
    off = doc.layers.add("Hidden", color=5)
    off.off()
    msp = doc.modelspace()
    msp.add_text("Grand-voile é", dxfattribs={"layer": "Voilé", "height": 0.5, "insert": (1, 2, 0)})
    msp.add_line((0, 0), (1, 0), dxfattribs={"layer": "Red"})
    msp.add_line((0, 1), (1, 1), dxfattribs={"layer": "Hidden"})
    msp.add_circle((3, 3), 1, dxfattribs={"layer": "Red", "color": 2})
    doc.saveas(f"{folder}/layers.dxf")

    # Nested blocks, mirrored and rotated insertions.
    doc = ezdxf.new("R2000")
    leaf = doc.blocks.new("Leaf", base_point=(0.5, 0.25, 0))
    leaf.add_line((0.5, 0.25, 0), (1.5, 0.25, 0))
    leaf.add_circle((1, 1, 0), 0.5)
    leaf.add_text("tip", dxfattribs={"insert": (2, 0, 0), "height": 0.2})
    outer = doc.blocks.new("Outer", base_point=(1, 0, 0))
    outer.add_arc((0, 0, 0), 2.0, 10, 120)
    outer.add_blockref("Leaf", (3, 0, 0), dxfattribs={"rotation": 45, "xscale": 0.5, "yscale": 0.5})
    outer.add_blockref("Leaf", (0, 3, 0), dxfattribs={"rotation": -30})
    msp = doc.modelspace()
    msp.add_blockref("Outer", (10, 0, 0), dxfattribs={"rotation": 90})
    msp.add_blockref("Outer", (2, 2, 0), dxfattribs={"xscale": -1, "rotation": 15})
    msp.add_line((0, 0, 0), (1, 2, 3))
    doc.saveas(f"{folder}/nested.dxf")

    # Reader cases: an elevated 2D POLYLINE, an extruded TEXT, a 3 x 2 MINSERT.
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    msp.add_polyline2d([(0, 0), (2, 0), (2, 1)], dxfattribs={"elevation": (0, 0, 2.5)})
    msp.add_text("under", dxfattribs={"insert": (5, 6, 0), "extrusion": (0, 0, -1)})
    cell = doc.blocks.new("Cell")
    cell.add_point((0, 0, 0))
    ref = msp.add_blockref("Cell", (10, 20, 0), dxfattribs={"rotation": 90})
    ref.grid(size=(2, 3), spacing=(5, 2))  # 2 rows 5 apart, 3 columns 2 apart
    doc.saveas(f"{folder}/readers.dxf")

    # A Cyrillic code page.
    doc = ezdxf.new("R2000")
    doc.encoding = "cp1251"
    doc.layers.add("Паруса")
    doc.modelspace().add_text("Грот", dxfattribs={"layer": "Паруса"})
    doc.saveas(f"{folder}/cp1251.dxf")


def check(path):
    doc = ezdxf.readfile(path)
    before = len(list(doc.modelspace()))
    auditor = doc.audit()
    msp = list(doc.modelspace())
    print(f"entities {before} {len(msp)}")
    print(f"audit_errors {len(auditor.errors)}")
    for e in msp:
        line = f"entity {e.dxftype()} layer={e.dxf.layer} color={e.dxf.get('color', 256)}"
        if e.dxftype() == "TEXT":
            line += f" text={e.dxf.text}"
        print(line)
    for layer in doc.layers:
        print(f"layer {layer.dxf.name} color={layer.color} on={layer.is_on()}")
    for block in doc.blocks:
        print(f"block {block.name}")


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        check(sys.argv[2])
