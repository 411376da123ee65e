/*
 * Holds every interface string as a triple of English, Traditional Chinese and Simplified Chinese
 * UTF-8 literals. One table is indexed by the Text enum and another by effect value. LangOf picks
 * the column from a locale, and Tr and EffectName pass a row through Pick, which converts the
 * chosen column to QString.
 */
#include "TrayTexts.h"

#include <array>

namespace camtray {

namespace {

// The column order matches the order of Lang's three values.
struct Texts {
    const char* english;
    const char* traditional;
    const char* simplified;
};

// Tr indexes this table directly, so the rows must follow the order of the Text enum.
const std::array<Texts, size_t(Text::Count)> kTexts = {{
    {"Open Property Page", "開啟內容頁", "打开属性页"},
    {"Special Effect", "特殊效果", "特殊效果"},
    {"Snap Shot", "拍照", "拍照"},
    {"Zoom", "縮放", "缩放"},
    {"Face Tracking", "臉部追蹤", "人脸跟踪"},
    {"Enable", "啟用", "启用"},
    {"Exit", "結束", "退出"},
    {"Disconnected", "未連接", "未连接"},
    {":Connected", ":已連接", ":已连接"},
    {"Web Camera is plugged in", "網路攝影機已接上", "网络摄像头已插入"},
    {"Web Camera starts to capture", "網路攝影機開始擷取影像", "网络摄像头开始捕获图像"},
    {"Properties", "內容", "属性"},
    {" Zoom", " 縮放", " 缩放"},
    {"Zoom Control", "縮放控制", "缩放控制"},
    {"Enable Zoom", "啟用縮放", "启用缩放"},
    {"Zoom In", "放大", "放大"},
    {"Zoom Out", "縮小", "缩小"},
    {"camtray cannot start: its settings file %1 is missing or holds no readable DisplaySelection.",
     "camtray 無法啟動：設定檔 %1 不存在，或其中沒有可讀取的 DisplaySelection。",
     "camtray 无法启动：设置文件 %1 不存在，或其中没有可读取的 DisplaySelection。"},
    {"camtray has ended: its settings file %1 no longer holds a readable DisplaySelection.",
     "camtray 已結束：設定檔 %1 中已沒有可讀取的 DisplaySelection。",
     "camtray 已退出：设置文件 %1 中已没有可读取的 DisplaySelection。"},
    {"camtray cannot show its icon: this desktop has no notification area, so camtray has ended. Start it again "
     "once the desktop shows one.",
     "camtray 無法顯示圖示：此桌面沒有通知區域，因此 camtray 已結束。請在桌面出現通知區域後再次啟動。",
     "camtray 无法显示图标：此桌面没有通知区域，因此 camtray 已退出。请在桌面出现通知区域后再次启动。"},
}};

// The row index is the effect value, 0 to 26, matching kMagnifier at 26 and the commands
// kFirstEffect + value.
const std::array<Texts, 27> kEffects = {{
    {"No Effect", "無效果", "无效果"},
    {"Aged Photo", "懷舊照片", "怀旧照片"},
    {"Canvas", "畫布", "画布"},
    {"Emboss", "浮雕", "浮雕"},
    {"Neon Light", "霓虹燈", "霓虹灯"},
    {"Invert", "負片", "负片"},
    {"Motion", "動態", "动态"},
    {"Spread", "擴散", "扩散"},
    {"Shear", "傾斜", "倾斜"},
    {"Monitor", "監視器", "监视器"},
    {"Ellipse", "橢圓", "椭圆"},
    {"Alien Map", "異色", "异色"},
    {"Glass Title", "玻璃磚", "玻璃砖"},
    {"Wind", "風吹", "风吹"},
    {"Magic Mirror", "魔鏡", "魔镜"},
    {"Mosaic", "馬賽克", "马赛克"},
    {"TV Effect", "電視效果", "电视效果"},
    {"Post Card", "明信片", "明信片"},
    {"Flower", "花朵", "花朵"},
    {"Jungle", "叢林", "丛林"},
    {"Television", "電視", "电视"},
    {"Magazine", "雜誌", "杂志"},
    {"Computer", "電腦", "电脑"},
    {"Aim", "瞄準", "瞄准"},
    {"Paper", "紙張", "纸张"},
    {"Snow", "雪景", "雪景"},
    {"Magnifier", "放大鏡", "放大镜"},
}};

// Any Lang value not handled above falls back to English.
QString Pick(Lang lang, const Texts& t) {
    switch (lang) {
    case Lang::ChineseTraditional: return QString::fromUtf8(t.traditional);
    case Lang::ChineseSimplified: return QString::fromUtf8(t.simplified);
    case Lang::English: break;
    }
    return QString::fromUtf8(t.english);
}

}  // namespace

// Any language other than Chinese gives English; for Chinese, an explicit script decides.
Lang LangOf(const QLocale& locale) {
    if (locale.language() != QLocale::Chinese) return Lang::English;
    if (locale.script() == QLocale::TraditionalChineseScript) return Lang::ChineseTraditional;
    if (locale.script() == QLocale::SimplifiedChineseScript) return Lang::ChineseSimplified;
    // No script given: Taiwan, Hong Kong and Macao write traditional characters.
    const QLocale::Territory t = locale.territory();
    // Example: Chinese with no script and the territory Hong Kong gives Traditional; Singapore
    // gives Simplified.
    return t == QLocale::Taiwan || t == QLocale::HongKong || t == QLocale::Macao ? Lang::ChineseTraditional
                                                                                 : Lang::ChineseSimplified;
}

// Expects a value below Text::Count; the table has no entry for Count itself.
QString Tr(Lang lang, Text text) { return Pick(lang, kTexts[size_t(text)]); }

QString EffectName(Lang lang, int effect) {
    // Any value outside 0 to 26, including negatives, gives an empty string.
    return effect >= 0 && effect < int(kEffects.size()) ? Pick(lang, kEffects[size_t(effect)]) : QString();
}

}  // namespace camtray
