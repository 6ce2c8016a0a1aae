// floor: the least a Qt 6 program can do to show what the game's window
// shows at start: a 525 × 424 window that paints a 20 × 20 grid of pixmap
// cells and seven one-line captions in an 11-pixel sans face. The desktop
// bench measures the game against it.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <array>

namespace {

class FloorWindow : public QWidget {
public:
    FloorWindow()
    {
        setFixedSize(525, 424);
        setWindowTitle(QStringLiteral("floor"));
        QFont face(QStringLiteral("sans-serif"));
        face.setPixelSize(11);
        setFont(face);
        // Drawn once, as a program would load its cell picture once.
        cell_.fill(QColor(0, 135, 244));
        QPainter painter(&cell_);
        painter.setPen(QColor(64, 64, 64));
        painter.drawRect(0, 0, 19, 19);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static const std::array<QString, 7> Captions{
            QStringLiteral("Один игрок"), QStringLiteral("Два игрока"),  QStringLiteral("Опции"),
            QStringLiteral("Правила"),    QStringLiteral("Закончить"), QStringLiteral("О программе"),
            QStringLiteral("Выход"),
        };
        static const std::array<int, 7> Tops{8, 40, 72, 104, 216, 360, 392};
        QPainter painter(this);
        painter.fillRect(rect(), QColor(126, 170, 250));
        painter.fillRect(2, 2, 421, 420, QColor(192, 192, 192));
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 20; ++y)
                painter.drawPixmap(2 + x * 21, 2 + y * 21, cell_);
        for (std::size_t i = 0; i < Captions.size(); ++i)
            painter.drawText(QRect(436, Tops[i], 80, 25), Qt::AlignCenter, Captions[i]);
    }

private:
    QPixmap cell_{20, 20};
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    FloorWindow window;
    window.show();
    return QApplication::exec();
}
