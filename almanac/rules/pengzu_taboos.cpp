// The verse tables of 彭祖百忌 and the rule that joins them.
#include "almanac/rules/pengzu_taboos.h"

namespace almanac {

// Stem verses, 甲 to 癸. The commas and semicolons are ASCII, as the verses are printed.
constexpr std::array<std::string_view, 10> PengzuTaboos::kStemVerses = {
    "甲不开仓,财物耗亡;", "乙不栽植,千株不长;", "丙不修灶,必见火殃;", "丁不剃头,头主生疮;",
    "戊不受田,田主不祥;", "己不破券,二主并亡;", "庚不经终,织机虚张;", "辛不合酱,主人不尝;",
    "壬不决水,难更堤防;", "癸不词讼,理弱敌强;",
};

// Branch verses, 子 to 亥.
constexpr std::array<std::string_view, 12> PengzuTaboos::kBranchVerses = {
    "子不问卜,自惹灾殃;", "丑不冠带,主不还乡;", "寅不祭祀,鬼神不尝;", "卯不穿井,泉水不香;",
    "辰不哭泣,必主重丧;", "巳不远行,财物伏藏;", "午不苫盖,室主更张;", "未不服药,毒气入肠;",
    "申不安床,鬼崇入房;", "酉不会客,宾主有伤;", "戌不吃犬,作怪上床;", "亥不嫁娶,必主分张;",
};

// Officer verses, 建 to 闭.
constexpr std::array<std::string_view, 12> PengzuTaboos::kOfficerVerses = {
    "建宜出行,不可开仓;", "除可涂泥,安机吉昌;", "满可肆市,服药遭殃;", "平可涂泥,安机吉昌;",
    "定宜进畜,人不名扬;", "执可捕捉,盗贼难藏;", "破宜治病,必主安康;", "危可捕鱼,不利行船;",
    "成行入学,争讼不强;", "收宜纳财,却忌安葬;", "开可求治,针灸不祥;", "闭不竖造,只许安康;",
};

void PengzuTaboos::compute(std::string_view dayPillar, std::string_view dayOfficer) {
    const Pillar pillar = splitPillar(dayPillar);
    stem_ = pillar.stemIndex;
    branch_ = pillar.branchIndex;
    officer_ = charPosition(kOfficerChars, dayOfficer);

    clearResult();
    if (!pillar.valid() || officer_ == 0) return;
    result_.append(kStemVerses[stem_ - 1]);
    result_.append(kBranchVerses[branch_ - 1]);
    result_.append(kOfficerVerses[officer_ - 1]);
}

}  // namespace almanac
