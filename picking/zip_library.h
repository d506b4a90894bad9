#pragma once
// The functions of libzip that workbook files use, reached through the
// library loaded on first use: the program starts without it (and without
// the compression and crypto libraries it brings), and loads it the first
// time a workbook is read or written.

#include <zip.h>

namespace tv {

// Every libzip function the workbook archive calls, under its own name.
#define TV_ZIP_FUNCTIONS(X)     \
    X(zip_close)                \
    X(zip_delete)               \
    X(zip_discard)              \
    X(zip_error_code_zip)       \
    X(zip_error_fini)           \
    X(zip_error_init)           \
    X(zip_error_strerror)       \
    X(zip_fclose)               \
    X(zip_file_add)             \
    X(zip_file_replace)         \
    X(zip_fopen_index)          \
    X(zip_fread)                \
    X(zip_get_name)             \
    X(zip_get_num_entries)      \
    X(zip_name_locate)          \
    X(zip_open_from_source)     \
    X(zip_set_file_compression) \
    X(zip_source_buffer)        \
    X(zip_source_buffer_create) \
    X(zip_source_close)         \
    X(zip_source_free)          \
    X(zip_source_keep)          \
    X(zip_source_open)          \
    X(zip_source_read)          \
    X(zip_source_stat)          \
    X(zip_stat_index)           \
    X(zip_stat_init)            \
    X(zip_strerror)

struct ZipLibrary {
#define TV_ZIP_MEMBER(name) decltype(&::name) name = nullptr;
    TV_ZIP_FUNCTIONS(TV_ZIP_MEMBER)
#undef TV_ZIP_MEMBER
};

// The library's functions, loaded on the first call (once, also when several
// threads ask at a time). Raises std::runtime_error naming the library and
// the reason when it cannot be loaded or lacks a function; a later call
// tries again.
const ZipLibrary& Zip();

}  // namespace tv
