// BevelFrame: a raised 3D frame drawn over what it frames, letting the mouse through.
#pragma once

#include <QWidget>

namespace quillfin::dialogs {

// A raised 3D frame with nothing inside: lit along its top and left edges, shaded along its
// bottom and right. It lies over whatever it frames and lets the mouse through.
class BevelFrame final : public QWidget {
    Q_OBJECT
public:
    explicit BevelFrame(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillfin::dialogs
