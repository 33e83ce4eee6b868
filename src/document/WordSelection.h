#pragma once

#include <QtGlobal>

class WordDocument;

// Word's Application.Selection over one document: a stretch of character positions.
class WordSelection
{
public:
    // As in Word, moving Start past End drags End along, and moving End before Start drags Start along.
    void setStart(qsizetype position);
    void setEnd(qsizetype position);
    qsizetype start() const;
    qsizetype end() const;

    // Cells.Merge: the cells that the selection covers become one. Only cells of one column can merge here.
    void cellsMerge();

private:
    friend class WordDocument;
    explicit WordSelection(WordDocument* document) : m_document(document) {}

    WordDocument* m_document;
};
