#pragma once
#include <QString>
#include <QWidget>

#include "core/Colour.h"
#include "drill/Layout.h"

namespace kap {
class App;

// The first screen (Form1): learning with or without a pupil record,
// creating and deleting records, the layout choice, the explanation and the
// end of the program. Four panels, at most one open at a time; inside a
// panel the controls appear step by step. This screen is never enlarged.
class RecordsScreen : public QWidget {
    Q_OBJECT
public:
    explicit RecordsScreen(App& app);

    QWidget* control(const QString& name) const { return controls_[name]; }
    const Controls& controls() const { return controls_; }

    // The colour of the chosen layout button and of the other one.
    static constexpr Colour kChosenLayoutColour = 0x0080FFFF;
    static constexpr Colour kButtonFace = 0x00C8D0D4;
    // The controls in the order Tab reaches them (a hidden one is passed by).
    static const char* const kTabOrder[24];

    // Handlers, named after what the pupil does (public so tests can reach
    // them the way a press would).
    void closePanels();              // closes every panel
    void openLearnWithRecord();  // Command4
    void lookUpLearner();        // Command12
    void learnWithRecord();      // Command7
    void cancelLearner();        // Command14
    void openLearnWithout();     // Command5
    void learnWithout();         // Command11
    void openCreate();           // Command9
    void takeNewNumber();        // Command17
    void takeNewName();          // Command18
    void createRecord();         // Command10
    void resetCreate();          // Command15 (and after a creation)
    void openDelete();           // Command6
    void lookUpForDelete();      // Command13
    void deleteRecordAsked();    // Command8
    void resetDelete();          // Command16 (and after the question)
    void chooseLayout(int index);// Command20(index)
    void explain();              // Command19
    void endClick();             // Command3

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct LookupPanel {
        const char* box;     // number box
        const char* ok;      // its "OK"
        const char* caption; // "なまえ"
        const char* name;    // the name found
        const char* confirm; // "ＯＫ"
        const char* cancel;  // "キャンセル"
    };
    static const LookupPanel kLearnPanel;
    static const LookupPanel kDeletePanel;

    void build();
    void lookUp(const LookupPanel& p);
    void resetLookup(const LookupPanel& p);
    void setShown(std::initializer_list<const char*> names, bool visible = true);
    void focusBox(const char* name);
    QString boxText(const char* name) const;
    void setBoxText(const char* name, const QString& text);
    void markLayoutButtons();
    void inform(const QString& text);

    App& app_;
    Controls controls_;
    bool ending_ = false;
    // the number and the name taken in the create panel
    QString newNumber_;
    QString newName_;
};

} // namespace kap
