#pragma once

// Puts a file the build made into the program's read-only data as it is, between the symbols name_begin and
// name_end: every program that links it finds the file without a path, and only the pages it reads are ever
// loaded. Plain C++ and the assembler only, for the libraries that run without Qt.
#define LUMO_EMBED_FILE(name, path)                                                                                   \
    asm(".section .rodata." #name ",\"a\",@progbits\n"                                                                 \
        ".balign 16\n"                                                                                                 \
        ".globl " #name "_begin\n"                                                                                     \
        ".hidden " #name "_begin\n"                                                                                    \
        ".type " #name "_begin, @object\n" #name "_begin:\n"                                                           \
        ".incbin \"" path "\"\n"                                                                                       \
        ".globl " #name "_end\n"                                                                                       \
        ".hidden " #name "_end\n" #name "_end:\n"                                                                      \
        ".previous\n");                                                                                                \
    extern "C" const unsigned char name##_begin[];                                                                     \
    extern "C" const unsigned char name##_end[]
