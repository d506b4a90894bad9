#pragma once
// Reading an ASCII DXF file into the drawing of dxf_model.h. The file is a
// list of lines taken two by two: a group code and its value. Keywords are
// compared without regard to case; header variables, classes, objects and
// the thumbnail are skipped. Reading parses into a fresh drawing and adds it
// to the target only when the whole file has been read, so a failed read
// leaves the target as it was. The blocks of model space ("*Model_Space",
// "$MODEL_SPACE") and the default block give their entities to the default
// block; paper-space blocks are not read. A MINSERT gives one insertion per
// cell of its grid.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/errors.h"
#include "foundation/value_types.h"
#include "geometry/dxf_model.h"

namespace tv {

// A DXF file that cannot be read: a value that is not a number where one is
// required. Line() is the 1-based line of the value; File() names the file
// once the file reader has named it.
class DxfReadError : public FileFormatError {
public:
    DxfReadError(const std::string& p_message, std::uint64_t p_line, std::string p_file = {})
        : Error(p_message), FileFormatError(std::move(p_file), p_line, std::nullopt) {}
};

// The lines of a decoded text, CR LF or LF ended, as views into it.
std::vector<std::string_view> SplitDxfLines(std::string_view p_text);

// How a DXF file is read: files larger than streamAbove bytes are streamed
// in chunks of chunkBytes instead of being loaded whole.
struct DxfFileReading {
    std::uint64_t streamAbove = 350'000'000;
    std::size_t chunkBytes = std::size_t{4} << 20;
};

// The text of a whole DXF file as UTF-8, decoded as ReadDxfFile does; UTF-8
// or ASCII bytes are returned as they are, without a copy.
std::string DecodeDxfBytes(std::string p_bytes);

// t_fichierDxf2005::LireDXFFromFile with the given way of reading. A file
// is decoded by its byte-order mark, its $ACADVER and $DWGCODEPAGE, else as
// UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise.
bool ReadDxfFile(t_fichierDxf2005& p_dxf, const std::string& p_filename, DxfReadReport* p_report,
                 const DxfFileReading& p_reading);

}  // namespace tv

// Reads one pair at pv_indice and advances past it. Past the end: code -1,
// empty value, the index moves by one. A code line that is not an integer
// (leading blanks allowed, nothing after the digits) gives code -1. A
// trailing CR is dropped from both lines.
void LirePaireDXF(const std::vector<std::string_view>& p_lines, std::size_t& pv_indice, std::int32_t& pv_code,
                  std::string_view& pv_valeur);

// The DXF arbitrary axis algorithm: the object x and y axes of the extrusion
// direction p_N (taken as a unit vector; a null one is the z axis).
void RepereAxeArbitraire(const t_vect3& p_N, t_vect3& pv_Ax, t_vect3& pv_Ay);
// An object point of the extrusion direction p_N in world coordinates.
t_vect3 ObjectToWorldPoint(const t_vect3& p_N, const t_vect3& p_point);
