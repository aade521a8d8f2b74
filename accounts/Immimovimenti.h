#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPlainTextEdit;

namespace accounts {

class Vedicontocorrente;

// Adds a bank-account movement or changes the current one of the movements window, under the
// window's account and year.
class Immimovimenti : public QDialog {
    Q_OBJECT
public:
    explicit Immimovimenti(QWidget* parent = nullptr);

    void prepareNew(Vedicontocorrente* window);
    void prepareChange(Vedicontocorrente* window);

    // Text1(0) to Text1(5); Text1(3), the notes, is a multi-line box.
    QWidget* text1(int index) const { return m_fields[index]; }
    void setText(int index, const QString& text);
    QString textOf(int index) const;

    void confirm();

private:
    QList<QWidget*> m_fields;
    QPlainTextEdit* m_note = nullptr;
    QLineEdit* m_text2 = nullptr;
    Vedicontocorrente* m_window = nullptr;
};

} // namespace accounts
