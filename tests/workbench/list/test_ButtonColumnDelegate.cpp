// The row buttons of the real grid, pressed with the mouse as a teacher does it: a button is drawn pressed only
// while the mouse holds it, and never stays so.
#include "workbench/list/ButtonColumnDelegate.h"

#include "MainWindowFixture.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ButtonColumnDelegateTest : public MainWindowTest
{
protected:
    QWidget* viewport() { return grid()->viewport(); }

    // Button `button` of the 打开/追加 cell of a row.
    QRect openButton(int row, int button)
    {
        const QRect cell = grid()->visualRect(gridModel()->index(row, EntryListModel::ColOpen));
        return ButtonColumnDelegate::buttonRect(cell, 2, button);
    }

    // The face of button `button` of the 打开/追加 cell of a row as the grid draws it now (inside its rounded edge,
    // where the row's selection colour does not reach).
    QImage face(int row, int button)
    {
        return viewport()->grab(openButton(row, button).adjusted(4, 4, -4, -4)).toImage();
    }
    // The button of the first row looks as the same button of the second row, which the mouse never held.
    bool looksRaised(int button) { return face(0, button) == face(1, button); }
};

TEST_F(ButtonColumnDelegateTest, AButtonIsDrawnPressedOnlyWhileTheMouseHoldsIt)
{
    const QPoint append = openButton(0, 1).center();
    ASSERT_TRUE(looksRaised(1));
    QTest::mousePress(viewport(), Qt::LeftButton, {}, append);
    EXPECT_FALSE(looksRaised(1)) << "a held button looks pressed";
    QTest::mouseMove(viewport(), openButton(0, 0).center());
    EXPECT_TRUE(looksRaised(1)) << "held off the button, it looks raised again";
    QTest::mouseMove(viewport(), append);
    EXPECT_FALSE(looksRaised(1)) << "and pressed once the mouse is back on it";
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, append);
    QCoreApplication::processEvents();
    EXPECT_TRUE(looksRaised(1));
    EXPECT_EQ(box()->toPlainText(), QStringLiteral(" \n夏天\n荷花")) << "a press and release on it is a click";
}

TEST_F(ButtonColumnDelegateTest, NoButtonStaysDrawnPressed)
{
    const struct
    {
        const char* name;
        // What the mouse does with the 追加 button of the first row.
        std::function<void()> act;
        // The entry box afterwards: a drag off the button is no click; a double-click is one click only.
        QString expectedBox;
    } cases[] = {
        // A real double-click: press, release, the second press as a double-click, release.
        {"double-click",
         [this] {
             const QPoint at = openButton(0, 1).center();
             QTest::mouseClick(viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at);
             QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at);
         },
         QStringLiteral(" \n夏天\n荷花")},
        {"dragged to another row",
         [this] {
             QTest::mousePress(viewport(), Qt::LeftButton, {}, openButton(0, 1).center());
             QTest::mouseMove(viewport(), openButton(1, 1).center());
             QTest::mouseRelease(viewport(), Qt::LeftButton, {}, openButton(1, 1).center());
         },
         QString()},
        {"dragged to the other button of the cell",
         [this] {
             QTest::mousePress(viewport(), Qt::LeftButton, {}, openButton(0, 1).center());
             QTest::mouseMove(viewport(), openButton(0, 0).center());
             QTest::mouseRelease(viewport(), Qt::LeftButton, {}, openButton(0, 0).center());
         },
         QString()},
        {"dragged out of the grid",
         [this] {
             const QPoint outside(-20, viewport()->height() + 20);
             QTest::mousePress(viewport(), Qt::LeftButton, {}, openButton(0, 1).center());
             QTest::mouseMove(viewport(), outside);
             QTest::mouseRelease(viewport(), Qt::LeftButton, {}, outside);
         },
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box()->clear();
        c.act();
        QCoreApplication::processEvents();
        EXPECT_TRUE(looksRaised(1));
        EXPECT_TRUE(looksRaised(0)) << "nor does its neighbour";
        EXPECT_EQ(box()->toPlainText(), c.expectedBox);
        EXPECT_TRUE(m_dialogs.messages.empty());
    }
}

} // namespace
