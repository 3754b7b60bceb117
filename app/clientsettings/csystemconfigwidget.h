// The system settings page: one tab holding the client's basic settings form.
#pragma once

#include "cdropwidget.h"

class CSystemConfigWidget : public CDropWidget
{
    Q_OBJECT

public:
    explicit CSystemConfigWidget(QWidget* parent = nullptr);
};
