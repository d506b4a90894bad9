#!/usr/bin/python3
"""Tervane-Vision's bridge to a running LibreOffice Calc.

Started by the program with the name of the UNO pipe Calc accepts
connections on. It connects, writes one greeting line, then answers one
request per line: a JSON object {"op": ..., arguments} read from standard
input gives one JSON line on standard output, {"ok": true, "result": ...} or
{"ok": false, "error": "text the user can read"}. It ends when its input
ends. It never closes, saves or quits anything the user has open.
"""

import json
import os
import re
import socket
import stat
import struct
import sys

# Standard output carries the answers only.
_answers = sys.stdout
sys.stdout = sys.stderr


class BridgeError(Exception):
    """A failure with a message meant for the user."""


def answer(ok, value):
    key = "result" if ok else "error"
    _answers.write(json.dumps({"ok": ok, key: value}) + "\n")
    _answers.flush()


try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
except ImportError:
    answer(False, "The LibreOffice Python bridge (python3-uno) is not installed.")
    sys.exit(0)

SPREADSHEET = "com.sun.star.sheet.SpreadsheetDocument"
NUMBER = re.compile(r"^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$")
CELL = re.compile(r"^\$?([A-Za-z]{1,3})\$?(\d+)$")


FOREIGN_PIPE = "LibreOffice Calc is not reachable: the pipe belongs to another user."


def pipe_path(pipe_name):
    """Where LibreOffice puts the pipe: /tmp, or /var/tmp when /tmp cannot be
    written."""
    folder = "/tmp" if os.access("/tmp", os.W_OK) else "/var/tmp"
    return "%s/OSL_PIPE_%d_%s" % (folder, os.getuid(), pipe_name)


def check_pipe(path):
    """The id of the process listening on the pipe, None when nothing does.

    Raises BridgeError unless the pipe is our user's own: the socket file not
    a link and ours, the process listening on it running as us. Another local
    user could otherwise plant a relay under the name and receive what an
    export writes. (Ours, in a folder whose sticky bit keeps other users from
    replacing our files, it is still ours when the bridge connects.)
    """
    try:
        info = os.lstat(path)
    except OSError:
        return None
    if stat.S_ISLNK(info.st_mode) or info.st_uid != os.getuid():
        raise BridgeError(FOREIGN_PIPE)
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.settimeout(2)
            s.connect(path)
            creds = s.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
    except OSError:
        return None
    pid, uid, _ = struct.unpack("3i", creds)
    if uid != os.getuid():
        raise BridgeError(FOREIGN_PIPE)
    return pid


def is_headless(pid):
    """True when the Calc instance of that process runs without a display.

    Such an instance shows no window, and this version of Calc fails when it
    is asked to show a document; documents are loaded hidden there instead.
    """
    if pid is None:
        return False
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            args = f.read().decode("utf-8", "replace").split("\0")
    except OSError:
        return False
    return any(a in ("--headless", "-headless") for a in args)


def is_spreadsheet(component):
    """True for a Calc document (not the Start Center, a chart or one being
    disposed)."""
    try:
        return component is not None and bool(component.supportsService(SPREADSHEET))
    except Exception:
        return False


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def column_letters(column):
    """0-based column index to its letters (0 -> A, 26 -> AA)."""
    letters = ""
    column += 1
    while column > 0:
        column, rest = divmod(column - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return letters


def split_cell(text):
    """The 0-based column and row of a plain A1 reference, or None."""
    m = CELL.match(text.strip())
    if not m:
        return None
    column = 0
    for ch in m.group(1).upper():
        column = column * 26 + (ord(ch) - ord("A") + 1)
    row = int(m.group(2))
    if row < 1:
        return None
    return column - 1, row - 1


def quoted_sheet(name):
    return name if re.match(r"^[A-Za-z_][A-Za-z0-9_]*$", name) else "'" + name.replace("'", "''") + "'"


class Bridge:
    def __init__(self, pipe_name):
        self.pipe_name = pipe_name
        listener = check_pipe(pipe_path(pipe_name))
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        try:
            self.ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe_name)
        except NoConnectException:
            raise BridgeError("LibreOffice Calc does not accept connections on the pipe \"%s\"." % pipe_name)
        self.smgr = self.ctx.ServiceManager
        self.desktop = self.smgr.createInstanceWithContext("com.sun.star.frame.Desktop", self.ctx)
        self.headless = is_headless(listener)
        self.doc = None
        self.active = None  # the sheet selected through this bridge

    # Documents -------------------------------------------------------------

    def spreadsheets(self):
        docs = []
        components = self.desktop.Components.createEnumeration()
        while components.hasMoreElements():
            c = components.nextElement()
            if is_spreadsheet(c):
                docs.append(c)
        return docs

    def op_list(self, _):
        return [d.Title for d in self.spreadsheets()]

    def load(self, url, hidden):
        props = (prop("Hidden", True),) if hidden else ()
        try:
            return self.desktop.loadComponentFromURL(url, "_blank", 0, props)
        except Exception:
            return None

    def open_file(self, path):
        url = uno.systemPathToFileUrl(os.path.abspath(path))
        for d in self.spreadsheets():
            if d.URL == url:
                return d  # already open: use it rather than a second copy
        doc = self.load(url, self.headless)
        if doc is None:
            raise BridgeError("LibreOffice Calc could not open \"%s\"." % path)
        if not is_spreadsheet(doc):
            doc.close(True)  # ours, just loaded: nothing of the user's is lost
            raise BridgeError("\"%s\" is not a spreadsheet." % path)
        return doc

    def op_open(self, req):
        file_name = req.get("fileName", "")
        book = req.get("workBookName", "")
        if req.get("exportInOpenedFile"):
            docs = self.spreadsheets()
            if book:
                matches = [d for d in docs if d.Title == book] or [
                    d for d in docs if d.Title.lower() == book.lower()]
                if matches:
                    self.doc = matches[0]
                elif file_name and os.path.isfile(file_name):
                    self.doc = self.open_file(file_name)
                else:
                    raise BridgeError("The workbook \"%s\" is not open in LibreOffice Calc." % book)
            else:
                current = self.desktop.getCurrentComponent()
                if is_spreadsheet(current):
                    self.doc = current
                elif docs:
                    self.doc = docs[0]
                else:
                    raise BridgeError("No spreadsheet is open in LibreOffice Calc.")
        elif file_name and os.path.isfile(file_name):
            self.doc = self.open_file(file_name)
        else:
            self.doc = self.load("private:factory/scalc", self.headless)
            if self.doc is None:
                raise BridgeError("LibreOffice Calc could not create a new spreadsheet.")
        return self.doc.Title

    def document(self):
        if self.doc is None:
            raise BridgeError("No workbook is open.")
        return self.doc

    def op_documentName(self, _):
        return self.document().Title

    # Sheets ----------------------------------------------------------------

    def sheets(self):
        return self.document().Sheets

    def sheet_at(self, index):
        sheets = self.sheets()
        if not isinstance(index, int) or index < 1 or index > sheets.Count:
            raise BridgeError("The workbook has no sheet %s." % index)
        return sheets.getByIndex(index - 1)

    def index_of(self, sheet):
        try:
            name = sheet.Name
        except Exception:
            return 0  # removed since
        names = self.sheets().ElementNames
        return names.index(name) + 1 if name in names else 0

    def show(self, sheet):
        controller = self.document().CurrentController
        if controller is not None:
            controller.setActiveSheet(sheet)

    def current_sheet(self):
        """The sheet selected through the bridge, else the one Calc shows."""
        if self.active is not None and self.index_of(self.active):
            return self.active
        controller = self.document().CurrentController
        if controller is not None:
            return controller.ActiveSheet
        return self.sheets().getByIndex(0)

    def op_sheetCount(self, _):
        return self.sheets().Count

    def op_sheetName(self, req):
        return self.sheet_at(req["index"]).Name

    def op_selectSheet(self, req):
        sheet = self.sheet_at(req["index"])
        self.active = sheet
        self.show(sheet)
        return None

    def op_activeSheet(self, _):
        return self.index_of(self.active) if self.active is not None else 0

    def selected(self):
        if self.active is None or not self.index_of(self.active):
            raise BridgeError("No sheet is selected.")
        return self.active

    def op_renameActiveSheet(self, req):
        sheet = self.selected()
        name = req["name"]
        if name != sheet.Name:
            if self.sheets().hasByName(name) and name.lower() != sheet.Name.lower():
                raise BridgeError("A sheet named \"%s\" already exists." % name)
            try:
                sheet.setName(name)
            except Exception:
                pass
            if sheet.Name != name:
                raise BridgeError("LibreOffice Calc refused the sheet name \"%s\"." % name)
        return None

    def op_copyActiveSheet(self, req):
        sheet = self.selected()
        sheets = self.sheets()
        after, dest = req["afterName"], req["destName"]
        # Calc adds a stray copy under a name of its own when the name is
        # taken; refuse before anything is copied.
        if sheets.hasByName(dest):
            raise BridgeError("A sheet named \"%s\" already exists." % dest)
        names = [n.lower() for n in sheets.ElementNames]
        position = names.index(after.lower()) + 1 if after.lower() in names else sheets.Count
        try:
            sheets.copyByName(sheet.Name, dest, position)
        except Exception:
            raise BridgeError("LibreOffice Calc could not copy the sheet \"%s\" as \"%s\"." % (sheet.Name, dest))
        return None

    def op_deleteSheet(self, req):
        sheets = self.sheets()
        sheet = self.sheet_at(req["index"])
        if sheets.Count == 1:
            raise BridgeError("The last sheet of a workbook cannot be deleted.")
        sheets.removeByName(sheet.Name)
        self.active = None
        return None

    def op_importFirstSheet(self, req):
        path, new_name = req["fileName"], req["newName"]
        if not os.path.isfile(path):
            raise BridgeError("The file \"%s\" does not exist." % path)
        sheets = self.sheets()
        if sheets.hasByName(new_name):
            raise BridgeError("A sheet named \"%s\" already exists." % new_name)
        url = uno.systemPathToFileUrl(os.path.abspath(path))
        source = next((d for d in self.spreadsheets() if d.URL == url), None)
        opened = source is None
        if opened:
            source = self.load(url, True)
            if not is_spreadsheet(source):
                if source is not None:
                    source.close(True)
                raise BridgeError("LibreOffice Calc could not open \"%s\"." % path)
        try:
            # A sheet-to-sheet copy between documents: the same content as a
            # select-all, copy and paste, without the user's clipboard.
            first = source.Sheets.getByIndex(0).Name
            index = sheets.importSheet(source, first, sheets.Count)
            sheet = sheets.getByIndex(index)
            sheet.setName(new_name)
        except Exception:
            raise BridgeError("LibreOffice Calc could not import the first sheet of \"%s\"." % path)
        finally:
            if opened:
                source.close(True)  # the hidden copy loaded here, not the user's
        self.active = sheet
        self.show(sheet)
        return None

    # Cells -----------------------------------------------------------------

    def target(self, reference):
        """The sheet and the cell part of a reference with an optional
        "Sheet1!" or "=Sheet1!" prefix (quotes allowed around the name)."""
        text = reference.strip()
        if text.startswith("="):
            text = text[1:]
        if "!" in text:
            name, text = text.rsplit("!", 1)
            if len(name) >= 2 and name[0] == "'" and name[-1] == "'":
                name = name[1:-1].replace("''", "'")
            sheets = self.sheets()
            if not name or not sheets.hasByName(name):
                raise BridgeError("Error: field \"%s\" not found." % reference)
            return sheets.getByName(name), text
        return self.current_sheet(), text

    def cell(self, reference):
        """The cell a reference names: by name first, else by its column and
        row; raises when neither gives one cell."""
        sheet, text = self.target(reference)
        try:
            found = sheet.getCellRangeByName(text)
            if found.supportsService("com.sun.star.sheet.SheetCell"):
                return found
        except Exception:
            pass
        position = split_cell(text)
        if position is not None:
            try:
                return sheet.getCellByPosition(position[0], position[1])
            except Exception:
                pass
        raise BridgeError("Error: field \"%s\" not found." % reference)

    def range(self, reference):
        sheet, text = self.target(reference)
        try:
            return sheet, sheet.getCellRangeByName(text)
        except Exception:
            raise BridgeError("Error: field \"%s\" not found." % reference)

    def op_readCell(self, req):
        return self.cell(req["reference"]).String

    def op_writeCell(self, req):
        cell = self.cell(req["reference"])
        text = req["text"]
        # Numbers go in as numbers, as the user would type them, so that
        # formulas and charts use them; everything else as the text itself.
        if NUMBER.match(text):
            cell.Value = float(text)
        else:
            cell.String = text
        return None

    def op_setFontColor(self, req):
        self.cell(req["reference"]).CharColor = req["color"]
        return None

    def op_setFontStyle(self, req):
        cell = self.cell(req["reference"])
        cell.CharWeight = 150.0 if req["bold"] else 100.0  # awt FontWeight BOLD / NORMAL
        cell.CharUnderline = 1 if req["underline"] else 0  # awt FontUnderline SINGLE / NONE
        cell.CharPosture = uno.Enum("com.sun.star.awt.FontSlant", "ITALIC" if req["italic"] else "NONE")
        cell.CharColor = req["color"]
        return None

    def op_namedFieldReference(self, req):
        name = req["name"]
        current = self.current_sheet()
        named = self.document().NamedRanges
        if name and named.hasByName(name):
            cells = named.getByName(name).getReferredCells()
            if cells is None:
                return ""
            address = cells.RangeAddress
            plain = column_letters(address.StartColumn) + str(address.StartRow + 1)
            sheet = self.sheets().getByIndex(address.Sheet)
            if sheet.Name == current.Name:
                return plain
            return "=" + quoted_sheet(sheet.Name) + "!" + plain
        try:
            found = current.getCellRangeByName(name)
            address = found.RangeAddress
            return column_letters(address.StartColumn) + str(address.StartRow + 1)
        except Exception:
            return ""

    def op_insertPageBreak(self, req):
        sheet, found = self.range(req["reference"])
        sheet.Rows.getByIndex(found.RangeAddress.StartRow).IsStartOfNewPage = True
        return None

    def op_rangeHeight(self, req):
        return self.range(req["reference"])[1].Size.Height * 72.0 / 2540.0  # 1/100 mm to points

    def op_rangeWidth(self, req):
        return self.range(req["reference"])[1].Size.Width * 72.0 / 2540.0

    def op_selectCell(self, req):
        sheet, found = self.range(req["reference"])
        controller = self.document().CurrentController
        if controller is not None:
            controller.setActiveSheet(sheet)
            controller.select(found)
        return None

    def op_paste(self, req):
        self.op_selectCell(req)
        clipboard = self.smgr.createInstanceWithContext("com.sun.star.datatransfer.clipboard.SystemClipboard",
                                                        self.ctx)
        contents = clipboard.getContents()
        if contents is None or not contents.getTransferDataFlavors():
            raise BridgeError("The clipboard is empty.")
        self.document().CurrentController.insertTransferable(contents)
        return None

    def op_runMacro(self, req):
        name = req["name"]
        provider = self.document().getScriptProvider()
        if name.startswith("vnd.sun.star.script:"):
            urls = [name]
        else:
            parts = name.split(".")
            if len(parts) >= 3:
                candidates = [name]
            elif len(parts) == 2:
                candidates = ["Standard." + name]
            else:
                libraries = self.document().BasicLibraries
                modules = []
                if libraries.hasByName("Standard"):
                    libraries.loadLibrary("Standard")
                    modules = list(libraries.getByName("Standard").ElementNames)
                candidates = ["Standard.%s.%s" % (m, name) for m in modules]
            urls = ["vnd.sun.star.script:%s?language=Basic&location=%s" % (c, where)
                    for where in ("document", "application") for c in candidates]
        for url in urls:
            try:
                script = provider.getScript(url)
            except Exception:
                continue
            script.invoke((), (), ())
            return None
        raise BridgeError("The macro \"%s\" cannot be found." % name)

    def op_close(self, _):
        # Only this workbook, and only without unsaved changes: an export not
        # yet saved by the user is never thrown away.
        doc = self.document()
        if not doc.isModified():
            doc.close(True)
            self.doc = None
            self.active = None
        return None


def main():
    if len(sys.argv) != 2:
        answer(False, "usage: calc_bridge.py PIPE_NAME")
        return
    try:
        bridge = Bridge(sys.argv[1])
    except BridgeError as e:
        answer(False, str(e))
        return
    except Exception as e:
        answer(False, "LibreOffice Calc cannot be reached: %s" % e)
        return
    answer(True, bridge.headless)
    for raw in sys.stdin.buffer:
        line = raw.decode("utf-8", "replace")
        if not line.strip():
            continue
        try:
            try:
                req = json.loads(line)
            except ValueError:
                raise BridgeError("Malformed request.")
            if not isinstance(req, dict):
                raise BridgeError("Malformed request.")
            handler = getattr(bridge, "op_" + str(req.get("op")), None)
            if handler is None:
                raise BridgeError("Unknown request \"%s\"." % req.get("op"))
            answer(True, handler(req))
        except BridgeError as e:
            answer(False, str(e))
        except Exception as e:
            # UNO errors name the source file of Calc they come from; the
            # user gets the kind of failure and its message.
            text = getattr(e, "Message", None) or str(e) or type(e).__name__
            answer(False, "LibreOffice Calc failed: %s" % text)


if __name__ == "__main__":
    main()
