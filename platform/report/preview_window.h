#pragma once
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace report {

class PagedDocument;

// The preview of a prepared report: its pages one under another, zoom, page
// steps, printing (with the printer dialog) and export. It keeps the report
// as it was prepared, so later changes of the form do not alter it.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(std::shared_ptr<const PagedDocument> doc, QWidget* parent = nullptr);

    int pageCount() const;
    const std::shared_ptr<const PagedDocument>& document() const { return doc_; }
    int currentPage() const { return page_; }  // from 0
    double zoom() const { return zoom_; }
    void setZoom(double zoom);  // 1.0 = actual size
    void showPage(int index);
    // The file name the export proposes (the printing window's caption).
    void setExportName(const QString& name) { exportName_ = name; }
    // The preview's own buttons.
    bool printReport();
    bool exportReport();

private:
    void render();
    void updatePageLabel();

    std::shared_ptr<const PagedDocument> doc_;
    QComboBox* zoomBox_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* pagesLayout_ = nullptr;
    QList<QLabel*> pageViews_;
    QString exportName_ = QStringLiteral("报表");
    double zoom_ = 1.0;
    int page_ = 0;
};

}  // namespace report
