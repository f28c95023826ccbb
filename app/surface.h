#pragma once

#include <QColor>
#include <QWidget>

namespace metrolle {

// The window's drawing surface behind every control.
class Surface : public QWidget
{
    Q_OBJECT

public:
    explicit Surface(QWidget *parent = nullptr);

    // Replaces whatever was drawn with the plain colour.
    void setBackgroundColour(const QColor &colour);
    QColor backgroundColour() const { return backgroundColour_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor backgroundColour_;
};

} // namespace metrolle
