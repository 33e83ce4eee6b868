#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

// Keeps what is typed in the entry box in a file beside the database, so that closing the window loses nothing:
// written a moment after the typing stops, when the window closes and when it goes; put back into the box at the
// next start without a question; removed once the box is empty. The file appears whole or not at all. A file that
// cannot be written is told once per run and never holds anything else up: the box keeps its text.
class EntryDraft : public QObject
{
    Q_OBJECT
public:
    static const QString FileName;
    // How long after the last change the file is written.
    static constexpr int DelayMs = 1500;

    // Keeps the text of `box` in `folder`; with an empty folder nothing is kept. The box's window is watched for
    // its closing.
    EntryDraft(QPlainTextEdit* box, const QString& folder, QObject* parent = nullptr);

    QString path() const { return m_path; }

    // Puts the kept text into the box; false when there was none.
    bool restore();
    // Writes what the box holds now, unless the file already holds it; an empty box removes the file. False when
    // the file could not be written or removed.
    bool save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tell(const QString& reason);

    QPlainTextEdit* m_box;
    QString m_path;
    // What the file holds as far as this run knows: the empty text for no file.
    QString m_kept;
    QTimer m_delay;
    bool m_told = false;
};
