// The status strip under a main window's pages: the user and the time; built hidden.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class CBottomWidget;
}

class CBottomWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CBottomWidget(QWidget* parent = nullptr);
    ~CBottomWidget() override;

private:
    std::unique_ptr<Ui::CBottomWidget> m_ui;
};
