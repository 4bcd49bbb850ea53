/*
 * Builds the questions of the speed unit. Mode 0 asks which speed word or unit fits a sentence, or
 * for the number itself; modes 1 to 3 find the speed, the distance or the time. Each builder draws
 * a kind first, then its numbers. It sets the eight text lines with setLines and stores the
 * expected answer in expectedMilli, in thousandths. speedQuestion hands the four builders and the
 * four box colours, in mode order, to questionOfMode.
 */
#include "units/quantity/SpeedGenerator.h"

#include <string>

#include "core/NumberText.h"
#include "core/QuestionKit.h"

namespace kap {

namespace {

// One answer-box colour per mode, in the same order as kModes below.
constexpr Colour kBoxColour[4] = {0x00FFFFC0, 0x00FFE0FF, 0x00C0FFC0, 0x00FFD0D0};

// Mode 0: what a speed is called, its unit, and its number.
void basics(RandomSource& rng, Question& q) {
    const int k = rng.draw(1, 8);
    q.kind = k;
    int a = 0;
    switch (k) {
    // The range of a follows the unit: kilometres per hour 10..100, metres per minute 150..999,
    // metres per second 2..15. Kinds 1..5 also print a in their sentence.
    case 1: case 4: case 6: a = rng.draw(10, 100); break;
    case 2: case 5: case 7: a = rng.draw(150, 999); break;
    default: a = rng.draw(2, 15); break; // kinds 3 and 8
    }
    const std::string n = numText(a);

    // Kinds 1..5 answer with a choice number, so expectedMilli is that number times 1000. Kinds
    // 1..3 ask for the speed word (1 per hour, 2 per minute, 3 per second); kinds 4 and 5 ask for
    // the unit (1 km, 2 m).
    if (k <= 5) {
        const std::string ask = "　次の文の（　）内に入る言葉を下からえらんで番号で答えましょう。";
        const std::string kinds = "　　１、時速　　　２、分速　　　３、秒速";
        const std::string units = "　　１、ｋｍ　　　２、ｍ";
        const std::string perHour = "　単位時間を１時間にしたときの速さを　時速という。";
        const std::string perMinute = "　単位時間を１分にしたときの速さを　分速という。";
        const std::string perSecond = "　単位時間を１秒にしたときの速さを　秒速という。";
        switch (k) {
        case 1:
            setLines(q, ask, "　「 " + n + "ｋｍを１時間で走る自動車の速さは、（　　）" + n + "ｋｍです。」",
                     kinds, perHour, perMinute, perSecond, "答え　　時速", "");
            q.expectedMilli = 1000;
            break;
        case 2:
            setLines(q, ask, "　「 " + n + "ｍを１分で走る自動車の速さは、（　　）" + n + "ｍです。」",
                     kinds, perHour, perMinute, perSecond, "答え　　分速", "");
            q.expectedMilli = 2000;
            break;
        case 3:
            setLines(q, ask, "　「 " + n + "ｍを１秒で走る自動車の速さは、（　　）" + n + "ｍです。」",
                     kinds, perHour, perMinute, perSecond, "答え　　秒速", "");
            q.expectedMilli = 3000;
            break;
        case 4:
            setLines(q, ask, "　「 " + n + "ｋｍを１時間で走る自動車の速さは、時速 " + n + "（　　）です。」",
                     units, "　１時間に" + n + "ｋｍ　進めば　時速" + n + "ｋｍ",
                     "　１時間に" + n + "ｍ　進めば　時速" + n + "ｍ", "", "答え　　ｋｍ", "");
            q.expectedMilli = 1000;
            break;
        default: // 5
            setLines(q, ask, "　「 " + n + "ｍを１分で走る自動車の速さは、分速 " + n + "（　　）です。」",
                     units, "　１分に" + n + "ｋｍ　進めば　分速" + n + "ｋｍ",
                     "　１分に" + n + "ｍ　進めば　分速" + n + "ｍ", "", "答え　　ｍ", "");
            q.expectedMilli = 2000;
            break;
        }
        return;
    }

    const std::string ask = "　次の文の（　）内に入る数字を答えましょう。";
    std::string question, hint;
    switch (k) {
    case 6:
        question = "　「 " + n + "ｋｍを１時間で走る自動車の速さは、時速（　　）ｋｍです。」";
        hint = "　１時間に" + n + "ｋｍ　進む速さは　時速" + n + "ｋｍ";
        break;
    case 7:
        question = "　「 " + n + "ｍを１分で走る自動車の速さは、分速（　　）ｍです。」";
        hint = "　１分に" + n + "ｍ　進む速さは　分速" + n + "ｍ";
        break;
    default: // 8
        question = "　「 " + n + "ｍを１秒で走る自動車の速さは、秒速（　　）ｍです。」";
        hint = "　１秒に" + n + "ｍ　進む速さは　秒速" + n + "ｍ";
        break;
    }
    setLines(q, ask, question, "", "", hint, "", "答え　　" + n, "");
    // Kinds 6..8 answer with a itself: a = 250 gives 250000.
    q.expectedMilli = 1000LL * a;
}

// Mode 1: the speed from a distance and a time.
void findSpeed(RandomSource& rng, Question& q) {
    // Per kind: the range and step of the speed, the range of the time, and the sentence pieces.
    struct Kind {
        int vLo, vHi, vStep, tLo, tHi;
        const char* unitWord;
        const char* ending;
        const char* answerHead;
        const char* answerUnit;
        const char* meaning;
    };
    static const Kind kinds[6] = {
        {10, 100, 1, 2, 10, "ｋｍを", "時間で走る自動車は時速何ｋｍですか。 ", "答え　時速", "ｋｍ",
         "　この問題の速さは「１時間あたり何ｋｍ進むか」という意味。"},
        {15, 99, 10, 2, 30, "ｍを", "分で走る自動車は分速何ｍですか。 ", "答え　分速", "ｍ",
         "　この問題の速さは「１分あたり何ｍ進むか」という意味。"},
        {2, 15, 1, 2, 30, "ｍを", "秒で走る自動車は秒速何ｍですか。 ", "答え　秒速", "ｍ",
         "　この問題の速さは「１秒あたり何ｍ進むか」という意味。"},
        {2, 5, 1, 2, 5, "ｋｍを", "時間で歩く人は時速何ｋｍですか。 ", "答え　時速", "ｋｍ",
         "　この問題の速さは「１時間あたり何ｋｍ進むか」という意味。"},
        {50, 150, 1, 2, 40, "ｍを", "分で歩く人は分速何ｍですか。 ", "答え　分速", "ｍ",
         "　この問題の速さは「１分あたり何ｍ進むか」という意味。"},
        {4, 8, 1, 2, 10, "ｍを", "秒で走る人は秒速何ｍですか。 ", "答え　秒速", "ｍ",
         "　この問題の速さは「１秒あたり何ｍ進むか」という意味。"},
    };
    const int k = rng.draw(1, 6);
    q.kind = k;
    const Kind& kd = kinds[k - 1];
    const int v = kd.vStep * rng.draw(kd.vLo, kd.vHi);
    const int t = rng.draw(kd.tLo, kd.tHi);
    const int d = v * t;
    setLines(q, "", "　" + numText(d) + kd.unitWord + numText(t) + kd.ending, "", kd.meaning,
             "　「～あたり」でわる。　　※単元[単位量あたりの大小]で学習",
             "　　つまり道のりを時間でわる。", numText(d) + "÷" + numText(t) + "＝" + numText(v),
             std::string(kd.answerHead) + numText(v) + kd.answerUnit);
    q.expectedMilli = 1000LL * v;
}

// Mode 2: the distance from a speed and a time.
void findDistance(RandomSource& rng, Question& q) {
    // Kinds 1..3 are per hour, per minute and per second, with the same speed ranges as mode 1
    // kinds 1..3. speedWord, unit and the other words below follow k.
    const int k = rng.draw(1, 3);
    q.kind = k;
    int v = 0;
    switch (k) {
    case 1: v = rng.draw(10, 100); break;
    case 2: v = 10 * rng.draw(15, 99); break;
    default: v = rng.draw(2, 15); break;
    }
    const int t = rng.draw(2, 10);
    // Example: k = 2, v = 370 and t = 4 give 1480 m and expectedMilli 1480000.
    const int d = v * t;
    const std::string vs = numText(v), ts = numText(t), ds = numText(d);
    const char* speedWord = k == 1 ? "　時速" : (k == 2 ? "　分速" : "　秒速");
    const char* unit = k == 1 ? "ｋｍ" : "ｍ";
    const char* timeWord = k == 1 ? "時間" : (k == 2 ? "分" : "秒");
    const char* spanWord = k == 1 ? "時間" : (k == 2 ? "分間" : "秒間");
    const char* perWord = k == 1 ? "　１時間に" : (k == 2 ? "　１分間に" : "　１秒間に");
    setLines(q, "　",
             speedWord + vs + unit + "で走る自動車が" + ts + timeWord + "に進む道のりは何" + unit +
                 "でしょう。 ",
             "", perWord + vs + unit + "進むので、" + ts + spanWord + "にはその" + ts + "倍進む。",
             "　" + vs + "×" + ts + "＝", "", vs + "×" + ts + "＝" + ds, "答え　　" + ds + unit);
    q.expectedMilli = 1000LL * d;
}

// Mode 3: the time in hours from a speed and a distance.
void findTime(RandomSource& rng, Question& q) {
    // The kind is always 1.
    q.kind = rng.draw(1, 1);
    const int v = rng.draw(10, 100);
    const int t = rng.draw(2, 10);
    // The distance is built as v × t, so d ÷ v gives the whole hours t: v = 60 and t = 3 give 180
    // km and the answer 3.
    const int d = v * t;
    const std::string vs = numText(v), ts = numText(t), ds = numText(d);
    setLines(q, "　",
             "　時速" + vs + "ｋｍで走る自動車が" + ds + "ｋｍ進むのにかかる時間は何時間でしょう。 ",
             "", "　時速" + vs + "ｋｍとは、" + vs + "ｋｍ進むのに１時間かかるということ。",
             "　" + ds + "ｋｍ進むには" + vs + "ｋｍの□倍進む必要があるので、",
             "　時間も１時間の□倍かかる。　　※□の数字を考えてみよう。", ds + "÷" + vs + "＝" + ts,
             "答え　　" + ts + "時間");
    q.expectedMilli = 1000LL * t;
}

} // namespace

Question speedQuestion(RandomSource& rng, int mode) {
    // questionOfMode receives the builders and kBoxColour in mode order, so index k of each array
    // belongs to mode k.
    static constexpr ModePart kModes[] = {basics, findSpeed, findDistance, findTime};
    return questionOfMode(rng, mode, kModes, kBoxColour);
}

} // namespace kap
