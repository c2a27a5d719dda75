// The almanac texts that are assembled from parts: officer advice, mansion entries and
// hour-star lines. Each is built on first use and kept in static storage.
#include "almanac/sheet/tables.h"

#include "calendar/texts.h"

namespace almanac {

namespace {

// Holds one mansion's heading, verdict and verse, which mansionTexts joins into the displayed
// text.
struct MansionRow {
    std::string_view heading;
    std::string_view verdict;
    std::string_view verse;
};

// The verses are kept exactly as handed down, stray signs included.
constexpr std::array<MansionRow, 28> mansionRows{{
    {"东方角木蛟", "吉", "角星造作主荣昌,文人及第见君王;嫁娶婚姻多贵子,修坟埋葬主双亡"},
    {"东方亢金龙", "凶", "亢星造作长房当，十日之中即有殃；埋葬婚姻逢此宿，丁殇媳寡守空房"},
    {"东方氐土貉", "凶", "氐星造作主遭凶；嫁娶婚姻祸几重，行船必逢沉溺害，葬埋如用子孙穷"},
    {"东方房日兔", "吉", "房行造作旺丁财，富贵荣华福禄来；埋葬若然逢此日，加官进爵位三台"},
    {"东方心月狐", "凶", "心行造作大为凶，事事教君殁始终；埋葬婚姻皆不利，三年之内豁重重"},
    {"东方尾火虎", "吉", "尾行造作庆财丁，开门放水子孙兴；埋葬婚姻依此日，代代公候达帝京"},
    {"东方箕水豹", "吉", "箕星造作主高强，开创门前大吉昌；，嫁娶修坟皆吉利，库满金银谷满仓"},
    {"北方斗木獬", "吉", "斗星造作最财丰，修坟埋葬子孙隆；来门放水多牛马，婚姻嫁娶喜事重"},
    {"北方牛金牛", "凶", "牛星造作是灾厄，田蚕不利主人啼；嫁娶开门重祸至，猪羊牛马亦悲凄"},
    {"北方女土蝠", "凶", "女星造作损娇娘，兄弟相残似虎狼；埋葬婚姻逢至此宿，家财衰败复离乡"},
    {"北方虚日鼠", "凶", "虚星造作主灾殃，男女孤眠各一方；内乱风声无礼节，儿孙媳妇伴人床"},
    {"北方危月燕", "凶", "危星不可造高堂，埋葬修坟见血光；开门放水遭刑杖，三年两载一悲伤"},
    {"北方室火猪", "吉", "室星修造进田牛，儿孙世代进王候；创业兴财家宅旺，婚姻埋葬永无忧"},
    {"北方壁水貐", "吉", "壁星造作日兴隆，嫁娶婚姻喜庆重；埋葬招财人口旺，开门放水子孙逢"},
    {"西方奎木狼", "凶", "奎星造作有祯祥，家门和顺大吉昌；若是埋葬阴卒死，开门恐及惹灾殃"},
    {"西方娄金狗", "吉", "娄星临挂天门庭，家庭添财事事兴；婚姻他日生贤子，世代相逢禄位升"},
    {"西方胃土雉", "吉", "胃星造作事如何，富贵荣华喜气多；埋葬加官升爵位，婚姻用此室家和"},
    {"西方昴日鸡", "凶", "昂星造作进田牛，埋葬官非永不休；开门一定招灾人，婚姻嫁娶两生忧"},
    {"西方毕月乌", "吉", "毕星造作每光前，田蚕大熟永丰年；门户相逢多吉庆，婚姻埋藏寿绵绵"},
    {"西方觜火猴", "凶", "觜星造作受官刑，埋葬不久就家倾；三丧凶兆皆由此，仓库金银尽去清"},
    {"西方参水猿", "吉", "参星造作堪称夸，文星拱照大光华；放水开门皆吉兆,埋葬婚姻主破家"},
    {"南方井木犴", "吉", "井星造作旺田蚕，金榜名题第一衔；埋葬须防惊丧死;，开门相旺有钱男"},
    {"南方鬼金羊", "凶", "鬼星造作令人亡，堂前不见主人郎；埋葬此日如官禄，婚姻必定守空房"},
    {"南方柳土獐", "凶", "柳星造作主官非，灾殃盗贼见家危；埋葬婚姻同建立，三年两载一伤悲"},
    {"南方星日马", "凶", "星宿分明好造房，进路加官近帝王；不可埋葬兼放水，妇别夫君另嫁郎"},
    {"南方张月鹿", "吉", "张星之日造层轩，世代为官近帝前；埋葬放水招财贵，婚姻和合福连绵"},
    {"南方翼火蛇", "凶", "翼星最忌建高堂，三年两载主人亡；埋葬婚姻俱不利，少女贪花恋外郎"},
    {"南方轸水蚓", "吉", "轸星造作主升官，婚姻同是受皇封；埋葬文星高照耀，堆金积玉巨兴隆"},
}};

// Builds one display line for a star sequence, where hour h (子 = 1) gets starAt(seq, h); {9,
// descending} gives 子【九紫】 丑【八白】 and so on.
std::string hourStarLine(StarSequence seq) {
    std::string line;
    for (int h = 1; h <= 12; ++h) {
        // The seventh entry, 午, starts a second visual row after two breaks and padding; the other
        // entries after the first are parted by one space.
        if (h == 7)
            line += "<br><br>           ";
        else if (h > 1)
            line += ' ';
        line += cal::branchChar(h);
        line += "【";
        line += entryAt(nineStarNames, starAt(seq, h));
        line += "】";
    }
    return line;
}

}  // namespace

const std::array<std::string, 12>& officerAdviceTexts() {
    // The lambda runs once on the first call. A function-local static is initialised only once,
    // even when first calls run concurrently, and the returned reference stays valid for the whole
    // run.
    static const std::array<std::string, 12> texts = [] {
        std::array<std::string, 12> out;
        // Index i follows officerNames order, so officerAdvice reads entry k - 1 for the officer
        // at position k.
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = "<font color=red>宜：</font>";
            out[i] += officerDeeds[i].good;
            out[i] += "    <font color=#003366>忌：</font>";
            out[i] += officerDeeds[i].bad;
        }
        return out;
    }();
    return texts;
}

const std::array<std::string, 28>& mansionTexts() {
    static const std::array<std::string, 28> texts = [] {
        std::array<std::string, 28> out;
        // Entry 0 is 角, which matches lunarMansion reading index i - 1 for mansion i.
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = "<b>";
            out[i] += mansionRows[i].heading;
            out[i] += "-";
            out[i] += mansionRows[i].verdict;
            out[i] += "</b> <font color=#996600>释义:";
            out[i] += mansionRows[i].verse;
            out[i] += "</font>";
        }
        return out;
    }();
    return texts;
}

const std::array<std::string, 6>& hourStarLines() {
    static const std::array<std::string, 6> lines = [] {
        std::array<std::string, 6> out;
        // Group g fills entry 2g with its yang line and 2g + 1 with its yin line, so the three
        // groups fill all six.
        for (std::size_t g = 0; g < hourStarGroups.size(); ++g) {
            out[2 * g] = hourStarLine(hourStarGroups[g].yang);
            out[2 * g + 1] = hourStarLine(hourStarGroups[g].yin);
        }
        return out;
    }();
    return lines;
}

}  // namespace almanac
