// The title strip of the floating tool panels: maximise toggles between the panel's own
// geometry and the screen's free area, close hides the panel.
#pragma once

#include "ctitlebar.h"

class CDialogTitle : public CTitleBar
{
    Q_OBJECT

public:
    // Comes without a minimise button; double clicks still maximise unless the owner hides it
    // with setMinButtonHidden.
    explicit CDialogTitle(QWidget* parent);

    // Keeps the skin folder for the maximise button's pictures and centres the title.
    void setSkinPath(const QString& directory);

    using CTitleBar::onMaxNormal;

signals:
    void closed();

public slots:
    void onClose() override;
    // Toggles whatever `checked` says.
    void onMaxNormal(bool checked) override;
    void onMinimal() override;

private:
    QString m_skinPath;
};
