// Fuzz harness of the text readers: the bytes are decoded as a text file, read
// as a text stream and a string-list stream, and the decoded text goes
// through the line tokenisers, the number, date and version parsers and the
// expression evaluator. Only the readers' own typed errors are expected.

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/date_text.h"
#include "foundation/errors.h"
#include "foundation/expression_evaluator.h"
#include "foundation/line_tokens.h"
#include "foundation/number_text.h"
#include "foundation/stream.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "foundation/text_streams.h"
#include "foundation/version_tag.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_text_readers(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = tv::DecodeTextToUtf8(bytes);
    if (!tv::IsValidUtf8(text)) __builtin_trap();
    if (tv::Utf16ToUtf8(tv::Utf8ToUtf16(text)) != text) __builtin_trap();

    tv::MemoryStream stream(data, size);
    try {
        const std::string s = lire_chaine_stream(stream);
        if (!tv::IsValidUtf8(s)) __builtin_trap();
    } catch (const EReadError&) {
    }
    stream.SetPosition(0);
    t_liste_lignes lines;
    try {
        lire_stringlist_stream(lines, stream);
    } catch (const EReadError&) {
    }

    for (const auto& original : tv::SplitLines(text)) {
        std::string line = original;
        for (int k = 0; k < 8 && !line.empty(); ++k) {
            const std::size_t before = line.size();
            extraire_jeton(line);
            lire_valeur_parenthesee_ligne(line);
            extraire_jeton_options(line, k % 2 == 0, k % 3 == 0, k % 4 == 0);
            extraire_jeton_alphanumerique(line);
            if (line.size() == before && !line.empty()) line.erase(0, 1);
        }
        line = original;
        lire_entier_ligne(line, true, 0, true);
        lire_octet_ligne(line, 0);
        lire_fin_ligne(line, true);
        int code = 0;
        texte_vers_double(original, code, true, 0);
        texte_vers_single(original, code, false, 0);
        evaluer_expression(original);
        lire_date_heure(original, code);
        std::vector<std::int32_t> ints;
        lire_liste_entiers_texte(original, ",", ints);
        lire_liste_entiers_texte(original, "", ints);
        try {
            texte_vers_date(original);
        } catch (const EConvertError&) {
        }
        try {
            est_version_posterieure("01062010", original);
        } catch (const EConvertError&) {
        }
    }
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_text_readers)
