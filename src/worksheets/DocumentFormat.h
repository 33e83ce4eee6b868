#pragma once

// What becomes of a finished worksheet: a .docx, Lumo's own PDF, or nothing, the document staying in memory (for
// the print preview).
enum class DocumentFormat
{
    Docx,
    Pdf,
    InMemory
};
