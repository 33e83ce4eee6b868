#pragma once

#include <QByteArray>
#include <QString>

class WordDocument;

// Builds a WordDocument as a .docx package (WordprocessingML in a Deflate zip), in memory. The caller writes
// the bytes where they go, so a failure never leaves half a file.
class DocxWriter
{
public:
    explicit DocxWriter(const WordDocument& document);

    // The whole package, its properties dated now; empty, with errorString() set, when it cannot be built.
    QByteArray toByteArray();

    QString errorString() const { return m_error; }

private:
    const WordDocument& m_document;
    QString m_error;
};
