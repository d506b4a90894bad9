#!/usr/bin/python3
"""Test fixtures in a running Calc.

python3 calc_fixtures.py PIPE FOLDER leaves two workbooks open and saved in
FOLDER: "measures.ods" (headers in row 1, a named field "TWS" on B3, a second
sheet "Notes", a Basic macro "MarkNotes") and "other.ods"; it writes
"import.ods" (first sheet "Trim" with A1 "imported") and "extra.ods" and
closes them.

python3 calc_fixtures.py PIPE --probe BOOK SHEET CELL prints, as JSON, what
Calc holds in that cell of the open workbook titled BOOK; with --copy instead
of --probe it puts that cell on the clipboard.

python3 calc_fixtures.py PIPE --terminate discards every open document and
ends Calc, which then removes its pipes.
"""

import json
import os
import sys

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.table import CellAddress


def hidden():
    p = PropertyValue()
    p.Name = "Hidden"
    p.Value = True
    return (p,)


pipe = sys.argv[1]
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)


def copy(book, sheet_name, reference):
    components = desktop.Components.createEnumeration()
    while components.hasMoreElements():
        doc = components.nextElement()
        if doc.Title == book:
            controller = doc.CurrentController
            sheet = doc.Sheets.getByName(sheet_name)
            controller.setActiveSheet(sheet)
            controller.select(sheet.getCellRangeByName(reference))
            clipboard = ctx.ServiceManager.createInstanceWithContext(
                "com.sun.star.datatransfer.clipboard.SystemClipboard", ctx)
            clipboard.setContents(controller.getTransferable(), None)
            print(json.dumps(True))
            return
    print(json.dumps(None))


def probe(book, sheet_name, reference):
    components = desktop.Components.createEnumeration()
    while components.hasMoreElements():
        doc = components.nextElement()
        if doc.Title != book:
            continue
        sheet = doc.Sheets.getByName(sheet_name)
        cell = sheet.getCellRangeByName(reference)
        row = sheet.Rows.getByIndex(cell.CellAddress.Row)
        print(json.dumps({"string": cell.String, "type": cell.Type.value, "color": cell.CharColor,
                          "weight": cell.CharWeight, "underline": cell.CharUnderline,
                          "posture": cell.CharPosture.value, "pageBreak": row.IsStartOfNewPage,
                          "modified": doc.isModified()}))
        return
    print(json.dumps(None))


def terminate():
    components = desktop.Components.createEnumeration()
    docs = []
    while components.hasMoreElements():
        docs.append(components.nextElement())
    for doc in docs:
        doc.setModified(False)
        doc.close(True)
    print(json.dumps(desktop.terminate()))
    sys.stdout.flush()
    os._exit(0)  # the bridge goes with Calc; skip the interpreter's teardown


if sys.argv[2] == "--terminate":
    terminate()
if sys.argv[2] in ("--probe", "--copy"):
    (probe if sys.argv[2] == "--probe" else copy)(*sys.argv[3:6])
    sys.exit(0)
folder = sys.argv[2]


def new_book(name, fill, keep_open):
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, hidden())
    fill(doc)
    doc.storeAsURL(uno.systemPathToFileUrl(os.path.join(folder, name)), ())
    if not keep_open:
        doc.close(True)


def measures(doc):
    sheet = doc.Sheets.getByIndex(0)
    sheet.Name = "Data"
    for ref, text in (("A1", "Camber 25"), ("B1", "Twist 25"), ("C1", "TWS"), ("A2", "8.5")):
        sheet.getCellRangeByName(ref).String = text
    doc.NamedRanges.addNewByName("TWS", "$Data.$B$3", CellAddress(0, 0, 0), 0)
    doc.Sheets.insertNewByName("Notes", 1)
    doc.Sheets.getByName("Notes").getCellRangeByName("A1").String = "notes"
    libraries = doc.BasicLibraries
    if not libraries.hasByName("Standard"):
        libraries.createLibrary("Standard")
    libraries.getByName("Standard").insertByName(
        "Marks", 'Sub MarkNotes\n ThisComponent.Sheets.getByName("Notes").getCellRangeByName("C3").String = "macro ran"\nEnd Sub\n')


def other(doc):
    doc.Sheets.getByIndex(0).getCellRangeByName("A1").String = "keep me"


def imported(doc):
    sheet = doc.Sheets.getByIndex(0)
    sheet.Name = "Trim"
    sheet.getCellRangeByName("A1").String = "imported"
    sheet.getCellRangeByName("B2").Value = 42


new_book("measures.ods", measures, True)
new_book("other.ods", other, True)
new_book("import.ods", imported, False)
new_book("extra.ods", other, False)
print("ready")
