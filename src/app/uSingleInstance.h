#pragma once

#include <QObject>

class QWidget;

// One copy per user session. The first copy claims the name and listens; a later copy tells the
// first one to come forward and ends without showing its window.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first copy (it now holds the name).
    bool claim();
    // Second copy: tells the first one; does not wait for an answer.
    void notifyFirst();
    // First copy: the window to restore and raise on notification; none yet means ignore.
    void setMainWindow(QWidget* window);
};
