#pragma once

#include <QMainWindow>

class TfrmLumo_Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmLumo_Main(QWidget* parent = nullptr);
};
