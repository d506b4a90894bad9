// Linked into libFuzzer builds only; the harness itself supplies
// LLVMFuzzerTestOneInput through TV_FUZZ_ENTRY. Nothing else is needed here,
// but the file keeps the fuzzer targets' source lists uniform.
