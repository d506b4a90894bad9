/*
 * Joins a text file's lines into one shader source, each line ending in LF, and logs it; also
 * copies a byte array into a string one character at a time.
 */
#include "scene3d/gl/shader_source_file.h"

#include "foundation/logger.h"
#include "foundation/text_streams.h"

void LoadShaderSourceFile(const std::filesystem::path& p_filename, std::string& p_text) {
    t_liste_lignes lines;
    charger_stringlist_fichier(lines, p_filename);
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    p_text = std::move(text);
    Logger()->Debug("Shader Source", p_text);
}

void AppendAnsiBytes(const std::uint8_t* p_bytes, int p_lastIndex, std::string& p_text) {
    // The index is inclusive, so p_lastIndex 2 copies three bytes; a negative value appends
    // nothing.
    for (int i = 0; i <= p_lastIndex; ++i) {
        p_text += static_cast<char>(p_bytes[i]);
    }
}
