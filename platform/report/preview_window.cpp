/*
 * Shows a laid-out report on screen as a column of page pictures. The constructor builds the tool
 * bar and the scroll area, then render() paints each page into an image at the current zoom and
 * puts it in a label. Zooming renders again from the same document, while page steps just scroll
 * to a label. Printing and export hand the document on to the output functions. A null document
 * gives a window without pages.
 */
#include "platform/report/preview_window.h"
#include "platform/report/paged_document.h"
#include "platform/report/report_output.h"
#include "platform/ui/dialogs.h"
#include <QComboBox>
#include <algorithm>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {
namespace {

// The screen's dots per inch at zoom 1 (pages appear at their real size).
constexpr double kScreenDpi = 96;

const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};

}  // namespace

PreviewWindow::PreviewWindow(std::shared_ptr<const PagedDocument> doc, QWidget* parent)
    : QWidget(parent, Qt::Window), doc_(std::move(doc)) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("打印预览"));
    resize(900, 700);

    auto* bar = new QToolBar(this);
    bar->addAction(QStringLiteral("打印"), this, [this] { printReport(); })
        ->setObjectName(QStringLiteral("printAction"));
    bar->addAction(QStringLiteral("导出"), this, [this] { exportReport(); })
        ->setObjectName(QStringLiteral("exportAction"));
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("zoomBox"));
    for (double z : kZooms) zoomBox_->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    zoomBox_->setCurrentIndex(2);
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    bar->addWidget(zoomBox_);
    bar->addAction(QStringLiteral("上一页"), this, [this] { showPage(page_ - 1); });
    bar->addAction(QStringLiteral("下一页"), this, [this] { showPage(page_ + 1); });
    pageLabel_ = new QLabel(bar);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    bar->addWidget(pageLabel_);
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, &QWidget::close);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* pages = new QWidget(scroll_);
    pagesLayout_ = new QVBoxLayout(pages);
    pagesLayout_->setSpacing(12);
    pagesLayout_->setAlignment(Qt::AlignHCenter);
    scroll_->setWidget(pages);
    scroll_->setWidgetResizable(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(scroll_);
    // Runs last because it needs pagesLayout_ and pageLabel_.
    render();
}

int PreviewWindow::pageCount() const { return doc_ ? doc_->pageCount() : 0; }

void PreviewWindow::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, 0.1, 5.0);
    render();
}

// An index out of range is ignored, so stepping back from the first page (index -1) does nothing.
void PreviewWindow::showPage(int index) {
    if (index < 0 || index >= pageViews_.size()) return;
    page_ = index;
    scroll_->verticalScrollBar()->setValue(pageViews_[index]->y());
    updatePageLabel();
}

void PreviewWindow::render() {
    qDeleteAll(pageViews_);
    pageViews_.clear();
    if (doc_) {
        const double dpi = kScreenDpi * zoom_;
        const QSizeF mm = doc_->pageSizeMm();
        // Millimetres to pixels, 25.4 mm to the inch: at zoom 1 a page of 210 x 297 mm becomes 794
        // x 1123 pixels.
        const QSize size(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi));
        for (int p = 0; p < doc_->pageCount(); ++p) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing);
            doc_->paintPage(painter, p, dpi);
            painter.end();
            auto* view = new QLabel;
            view->setPixmap(QPixmap::fromImage(image));
            // The layout makes the page widget the label's parent, so the labels die with the
            // window unless render() deletes them earlier.
            pagesLayout_->addWidget(view);
            pageViews_ << view;
        }
    }
    // Keeps the current page within the views just built: with 3 views a page_ of 5 becomes 2,
    // with none it becomes 0.
    page_ = std::min(page_, std::max(0, int(pageViews_.size()) - 1));
    updatePageLabel();
}

void PreviewWindow::updatePageLabel() {
    pageLabel_->setText(QStringLiteral(" 第 %1 页 / 共 %2 页 ")
                            .arg(pageCount() ? page_ + 1 : 0)
                            .arg(pageCount()));
}

bool PreviewWindow::printReport() {
    return doc_ && printDocument(*doc_, true, {});
}

bool PreviewWindow::exportReport() {
    if (!doc_) return false;
    int entry = 1;
    QString path = ui::Dialogs::current().saveFile(QStringLiteral("导出"), QString(),
                                                   exportFilter(), exportName_, &entry);
    if (path.isEmpty()) return false;
    // Indexed by the ExportFormat value, so the order must match that enum: entry 5 gives Excel,
    // value 4, hence "xlsx". The format comes from the chosen entry, not from a suffix the user
    // typed.
    static const char* const suffixes[] = {"pdf", "jpg", "html", "odt", "xlsx", "rtf", "txt"};
    const ExportFormat format = exportFormatAt(entry);
    if (QFileInfo(path).suffix().isEmpty())
        path += '.' + QLatin1String(suffixes[static_cast<int>(format)]);
    if (exportDocument(*doc_, format, path)) return true;
    ui::showMessage(QStringLiteral("导出失败，无法写入文件：") + path);
    return false;
}

}  // namespace report
