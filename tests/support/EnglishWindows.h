#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QRect>
#include <QtCore/QTranslator>
#include <QtGui/QFontMetrics>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "qt/ProgramFolder.h"
#include "qt/Translation.h"
#include "support/RecordingCanvas.h"

namespace solvane::testing {

inline bool HasChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
}

// The windows in English while it lives, as `--lang en` shows them, with the translation the
// build puts beside the test programs. Keeps every Chinese text the translation was asked for
// and does not have: one shown in a context other than its own, or one lupdate never saw.
class EnglishWindows {
public:
    EnglishWindows() {
        m_installed = m_english.Install(ProgramFolderOfThisProcess(), "en").ok() &&
                      m_reference.load(QStringLiteral("solvane_en"),
                                       QString::fromStdU16String(
                                           TranslationFolder(ProgramFolderOfThisProcess()).u16string()));
        QCoreApplication::installTranslator(&m_spy);
    }
    ~EnglishWindows() { QCoreApplication::removeTranslator(&m_spy); }
    EnglishWindows(const EnglishWindows&) = delete;
    EnglishWindows& operator=(const EnglishWindows&) = delete;

    bool installed() const { return m_installed; }
    // The Chinese texts asked for without an English translation, one a line.
    std::string Missed() const {
        std::string lines;
        for (const std::string& text : m_spy.missed) {
            lines += text + "\n";
        }
        return lines;
    }

private:
    // Asked first; answers nothing itself, so the English translation answers after it.
    struct Spy final : QTranslator {
        explicit Spy(const QTranslator& english) : english(english) {}
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char* disambiguation,
                          int n) const override {
            if (source != nullptr && HasChinese(QString::fromUtf8(source)) &&
                english.translate(context, source, disambiguation, n).isNull()) {
                missed.insert(std::string(context) + ": " + source);
            }
            return {};
        }
        const QTranslator& english;
        mutable std::set<std::string> missed;
    };

    InterfaceTranslation m_english;
    QTranslator m_reference;
    Spy m_spy{m_reference};
    bool m_installed = false;
};

// A label a paint left showing, and the pixels its text covers.
struct PaintedLabel {
    QString text;
    QRect box;
};

// The labels of a paint that nothing painted later covers, even in part (a drop list's rows hide
// the labels under them), each with the box its text takes in its style.
inline std::vector<PaintedLabel> VisibleLabels(const std::vector<CanvasCall>& calls) {
    std::vector<PaintedLabel> labels;
    for (const CanvasCall& call : calls) {
        if (call.kind == CanvasCall::Kind::Label) {
            const QFontMetrics metrics(call.style.Font());
            labels.push_back({call.text, QRect(call.at.x, call.at.y, metrics.horizontalAdvance(call.text),
                                               metrics.height())});
        } else if (call.kind == CanvasCall::Kind::Fill) {
            const QRect fill(call.rect.left, call.rect.top, call.rect.Width(), call.rect.Height());
            std::erase_if(labels, [&](const PaintedLabel& label) { return fill.intersects(label.box); });
        }
    }
    return labels;
}

// Every label is in English, stays inside the window and runs into no other label.
inline void ExpectReadableEnglish(const std::vector<PaintedLabel>& labels, QSize window, const std::string& where) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const PaintedLabel& label = labels[i];
        EXPECT_FALSE(HasChinese(label.text)) << where << ": \"" << label.text.toStdString() << "\"";
        EXPECT_TRUE(QRect(QPoint(0, 0), window).contains(label.box))
            << where << ": \"" << label.text.toStdString() << "\" runs out of the window";
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            EXPECT_FALSE(label.box.intersects(labels[j].box))
                << where << ": \"" << label.text.toStdString() << "\" runs into \"" << labels[j].text.toStdString()
                << "\"";
        }
    }
}

// A label showing `text` lies within `room` (edges included); where several show it, one of
// them does.
inline void ExpectLabelWithin(const std::vector<PaintedLabel>& labels, const QString& text, const Rect& room,
                              const std::string& where) {
    std::string boxes;
    for (const PaintedLabel& label : labels) {
        if (label.text != text) {
            continue;
        }
        const QRect box = label.box;
        if (room.left <= box.left() && box.right() <= room.right && room.top <= box.top() &&
            box.bottom() <= room.bottom) {
            return;
        }
        boxes += " " + std::to_string(box.left()) + ".." + std::to_string(box.right()) + ", " +
                 std::to_string(box.top()) + ".." + std::to_string(box.bottom()) + ";";
    }
    ADD_FAILURE() << where << ": \"" << text.toStdString() << "\" is not within " << room.left << ".." << room.right
                  << ", " << room.top << ".." << room.bottom << (boxes.empty() ? " (no such label)" : " but at" + boxes);
}

}  // namespace solvane::testing
