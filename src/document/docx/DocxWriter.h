#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QIODevice;
class WordDocument;

// Writes a WordDocument as a .docx package (WordprocessingML in a Deflate zip). The package is built in
// memory first, so a failure never leaves half a file: writeFile() replaces its target only when complete.
class DocxWriter
{
public:
    explicit DocxWriter(const WordDocument& document);

    // The time recorded in the document's properties; now unless set.
    void setCreated(const QDateTime& created) { m_created = created; }

    // The whole package; empty, with errorString() set, when it cannot be built.
    QByteArray toByteArray();
    bool write(QIODevice* device);
    // Atomically: a temporary file beside the target, renamed over it when complete.
    bool writeFile(const QString& path);

    QString errorString() const { return m_error; }

private:
    const WordDocument& m_document;
    QDateTime m_created;
    QString m_error;
};
