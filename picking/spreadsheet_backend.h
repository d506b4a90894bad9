#pragma once
// What a spreadsheet back end does for t_Tableur: the plain operations on one
// open workbook. The rules built on them (stepping to the next empty cell of
// a named field, header search, unique sheet names, messages) live in
// t_Tableur, so every back end behaves the same.
//
// Two back ends exist: a workbook file (.xlsx or .ods) read and written by the
// program itself, and LibreOffice Calc driven over its UNO bridge when a Calc
// instance is running with the workbook open.
//
// Cell references are A1 texts ("B3", "$B$3"), optionally preceded by a sheet
// prefix "Sheet1!" or "=Sheet1!" (the form of a defined name); without a
// prefix they address the current sheet. Sheet indexes count from 1.

#include <cstdint>
#include <string>

#include "platform/error.h"

namespace tv {

// Raised by a back end for an operation it cannot carry out, with a message
// the user can read ("Font style is not supported without LibreOffice.").
class SpreadsheetError : public Error {
public:
    using Error::Error;
};

class SpreadsheetBackend {
public:
    virtual ~SpreadsheetBackend() = default;

    // The workbook's name as the application shows it (file name with its
    // extension, "Untitled 1" for a new one).
    virtual std::string DocumentName() = 0;

    // Sheets.
    virtual int SheetCount() = 0;
    virtual std::string SheetName(int index) = 0;
    // Makes sheet `index` the current one; raises when there is none.
    virtual void SelectSheet(int index) = 0;
    // The current sheet's index, 0 while none is current.
    virtual int ActiveSheet() = 0;
    virtual void RenameActiveSheet(const std::string& newName) = 0;
    // Copies the current sheet to the position after the sheet named
    // `afterName` (at the end when no sheet has that name) under `destName`.
    virtual void CopyActiveSheet(const std::string& afterName, const std::string& destName) = 0;
    // Removes sheet `index`; afterwards no sheet is current.
    virtual void DeleteSheet(int index) = 0;
    // Appends the first sheet of another workbook under `newName`.
    virtual void ImportFirstSheet(const std::string& fileName, const std::string& newName) = 0;

    // Cells. Reading an empty or missing cell gives an empty text; a
    // reference the back end cannot read raises.
    virtual std::string ReadCell(const std::string& reference) = 0;
    virtual void WriteCell(const std::string& reference, const std::string& text) = 0;
    // Colour as the program keeps colours: low byte red, then green, blue.
    virtual void SetFontColor(const std::string& reference, std::uint32_t color) = 0;
    virtual void SetFontStyle(const std::string& reference, bool bold, bool underline, bool italic,
                              std::uint32_t color) = 0;
    // The reference a defined name stands for, as the back end gives it
    // ("=Sheet1!$B$3" or "B3"); empty when the workbook has no such name.
    virtual std::string NamedFieldReference(const std::string& name) = 0;
    virtual void InsertPageBreak(const std::string& reference) = 0;
    // Height or width of a range in points; raises when unknown.
    virtual double RangeHeightPoints(const std::string& reference) = 0;
    virtual double RangeWidthPoints(const std::string& reference) = 0;
    virtual void SelectCell(const std::string& reference) = 0;
    virtual void PasteClipboard(const std::string& reference) = 0;
    virtual void RunMacro(const std::string& name) = 0;

    // The workbook as a whole.
    virtual void Save() = 0;
    virtual void Close() = 0;
    virtual void QuitIfNoDocumentOpen() = 0;
};

}  // namespace tv
