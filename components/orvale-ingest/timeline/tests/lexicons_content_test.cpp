// The built-in contract against every fact stated about it: names, sizes, entry syntax, the fixed
// sections and the tone tables. The lists still to be written are exempt from the size checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/timeline/lexicon.hpp"
#include "orvale-ingest/timeline/lexicons_contract.hpp"

namespace orvale::ingest {
namespace {

// Expected size of every list in the built-in contract, by name. The name set must equal the
// contract's list names exactly. For written lists, the size is matched only within the tolerance
// in WrittenListsKeepTheirSizes. Adding a list means adding it here and raising the 367 checked in
// ExactlyTheStatedListNames.
constexpr std::pair<std::string_view, std::size_t> kListSizes[] = {
    {"absolutist", 19}, {"acceptance", 124}, {"accepting_influence", 86}, {"achievement", 146},
    {"acquire", 94}, {"active_listening", 69}, {"acts_of_service", 126}, {"adjectives", 355},
    {"admiration", 122}, {"adverbs", 200}, {"affectionate_touch", 79}, {"affiliation", 173},
    {"afterlife_soul", 274}, {"agency", 137}, {"agreement", 137}, {"allure", 58}, {"amotivation", 119},
    {"amusement", 121}, {"anger", 157}, {"animal", 201}, {"anticipation", 115}, {"anxiety", 100},
    {"apology_repair", 91}, {"appearance", 188}, {"appreciating_life", 95}, {"articles", 5},
    {"asking_space_kindly", 94}, {"assent", 143}, {"attachment_anxiety", 176}, {"attachment_avoidance", 152},
    {"attachment_fearful", 99}, {"attachment_security", 151}, {"attention", 105}, {"auditory", 115},
    {"authority_vice", 94}, {"authority_virtue", 73}, {"autonomy", 92}, {"autonomy_frustration", 147},
    {"autonomy_satisfaction", 146}, {"auxiliary_verbs", 106}, {"awe", 135}, {"being_mode", 91},
    {"benevolence", 104}, {"blame_shifting", 219}, {"body", 208}, {"body_awareness", 158},
    {"books_reading", 90}, {"boredom", 100}, {"boundaries", 191}, {"burnout_cynicism", 166},
    {"burnout_exhaustion", 165}, {"burnout_inefficacy", 154}, {"calm", 100}, {"care_vice", 107},
    {"care_virtue", 110}, {"caregiving", 104}, {"catastrophizing", 199}, {"causation", 92},
    {"celebration", 119}, {"certainty", 115}, {"character_appreciation", 86}, {"checking_in", 108},
    {"chores", 145}, {"cognitive_load", 160}, {"commitment", 178}, {"communication", 139}, {"communion", 96},
    {"comparisons", 152}, {"compassion", 137}, {"competence", 136}, {"competence_frustration", 157},
    {"competence_satisfaction", 156}, {"compliment", 135}, {"compromise", 143}, {"conflict", 177},
    {"conformity", 105}, {"confusion", 117}, {"conjunctions", 47}, {"contempt", 207}, {"contentment", 99},
    {"coping_acceptance", 208}, {"coping_avoidance", 164}, {"coping_distraction", 153},
    {"coping_self_soothing", 154}, {"coping_support_seeking", 179}, {"counterfactual_modal", 22},
    {"courage", 113}, {"crime", 186}, {"criticism", 328}, {"curiosity", 106}, {"daily_sharing", 108},
    {"death", 165}, {"decision", 172}, {"defence_denial", 186}, {"defence_minimising", 160},
    {"defence_rationalising", 157}, {"defensiveness", 179}, {"deference", 55}, {"demand", 167},
    {"desire_craving", 98}, {"determiners", 78}, {"differentiation", 59}, {"disagreement", 154},
    {"disappointment", 110}, {"discrepancy", 87}, {"disgust", 118}, {"dishonesty_talk", 204},
    {"dismissiveness", 200}, {"disqualifying_positive", 178}, {"doing_mode", 105}, {"emo_neg", 209},
    {"emo_pos", 143}, {"emotional_reasoning", 125}, {"emotional_suppression", 120}, {"empathy", 229},
    {"encouragement", 176}, {"engagement", 115}, {"entitlement", 186}, {"envy", 109}, {"escalation", 230},
    {"ethnicity", 160}, {"excitement", 118}, {"exclusive", 47}, {"existential_responsibility", 98},
    {"explanation_optimistic", 196}, {"explanation_pessimistic", 170}, {"fairness_vice", 146},
    {"fairness_virtue", 91}, {"faith_community", 329}, {"faith_conviction", 592}, {"faith_doubt", 603},
    {"family", 170}, {"fatigue", 102}, {"fear", 139}, {"feeling", 111}, {"female", 100}, {"fillers", 85},
    {"films_tv", 95}, {"fitness", 145}, {"focus_future", 117}, {"focus_past", 129}, {"focus_present", 133},
    {"formality", 101}, {"fortune_telling", 251}, {"friend", 87}, {"frustration", 149}, {"fulfill", 121},
    {"gaming", 102}, {"gentle_startup", 176}, {"good_morning", 6}, {"good_night", 10}, {"gratitude", 73},
    {"gratitude_emotion", 87}, {"greeting", 77}, {"growth", 211}, {"guilt", 118}, {"guilt_tripping", 244},
    {"having_mode", 85}, {"health", 227}, {"hedonism", 110}, {"home", 201}, {"hope", 109},
    {"hopelessness", 108}, {"hostility", 76}, {"housing_moving", 119}, {"humour_affiliative", 188},
    {"humour_aggressive", 698}, {"humour_self_defeating", 546}, {"humour_self_enhancing", 184},
    {"hurt", 120}, {"i", 19}, {"illness", 145}, {"impersonal_pronouns", 56}, {"inclusive", 34},
    {"indicative_modal", 24}, {"indirect", 41}, {"ingestion", 382}, {"insecurity", 118}, {"insight", 115},
    {"insult", 111}, {"intensifiers", 112}, {"interrogatives", 57}, {"invitation", 159}, {"jealousy", 256},
    {"job_hunting", 109}, {"joking_frames", 68}, {"joy", 174}, {"joy_serenity", 235}, {"labeling", 295},
    {"lack", 109}, {"laughter", 68}, {"legal_paperwork", 122}, {"leisure", 232}, {"letting_go", 76},
    {"locus_external", 163}, {"locus_internal", 151}, {"logistics", 134}, {"loneliness", 125},
    {"longing", 102}, {"love", 141}, {"love_gifts", 88}, {"love_reverence", 202}, {"love_you", 49},
    {"loyalty_vice", 105}, {"loyalty_virtue", 72}, {"male", 90}, {"meaning", 98}, {"memory", 124},
    {"mental", 171}, {"metacommunication", 220}, {"mind_acting_aware", 161}, {"mind_autopilot", 206},
    {"mind_describing", 210}, {"mind_describing_difficulty", 486}, {"mind_judging_feelings", 570},
    {"mind_nonjudging", 203}, {"mind_nonreacting", 569}, {"mind_observing", 315}, {"mind_reactivity", 224},
    {"mind_reading", 190}, {"mind_wandering", 160}, {"mindset_fixed", 234}, {"mindset_growth", 186},
    {"money", 253}, {"monitoring_control", 62}, {"moralization", 142}, {"motion", 167},
    {"motivation_external", 128}, {"motivation_identified", 120}, {"motivation_intrinsic", 126},
    {"motivation_introjected", 114}, {"music", 111}, {"nature", 151}, {"need", 70}, {"negations", 61},
    {"negemo", 255}, {"netspeak", 345}, {"neutrality", 66}, {"news_current_events", 77},
    {"nonfluencies", 44}, {"nonreligious_spirituality", 568}, {"nostalgia", 92}, {"novelty", 97},
    {"number", 101}, {"open_mindedness", 121}, {"open_questions", 89}, {"others_relationships", 100},
    {"overgeneralizing", 152}, {"overwhelm", 112}, {"parenting", 142}, {"partner_curiosity", 114},
    {"peace_stillness", 307}, {"perception", 166}, {"perfectionism", 204}, {"personal_pronouns", 74},
    {"personalizing", 149}, {"perspective_taking", 127}, {"pet_name", 69}, {"planning", 163}, {"play", 22},
    {"please", 35}, {"polite", 137}, {"politic", 165}, {"posemo", 251}, {"power", 186},
    {"pregnancy_fertility", 105}, {"prepositions", 74}, {"pride", 131}, {"problem_solving", 171},
    {"promise", 153}, {"prosocial", 136}, {"purpose_calling", 136}, {"quality_time", 74},
    {"quantifiers", 109}, {"reappraisal", 157}, {"reason_weighing", 97}, {"reassurance", 229},
    {"reassurance_seeking", 164}, {"recovery_rest", 150}, {"reflection", 176}, {"regret", 92},
    {"relatedness", 131}, {"relatedness_frustration", 156}, {"relatedness_satisfaction", 155},
    {"relationship_milestones", 102}, {"relief", 98}, {"religion", 488}, {"repair_attempts", 100},
    {"request", 159}, {"reward", 103}, {"risk", 138}, {"romance", 163}, {"rumination", 206},
    {"sacrifice_investment", 124}, {"sadness", 134}, {"sanctity_vice", 97}, {"sanctity_virtue", 88},
    {"sarcasm_markers", 76}, {"sc_common_humanity", 253}, {"sc_isolation", 307}, {"sc_mindfulness", 337},
    {"sc_over_identification", 407}, {"sc_self_judgment", 558}, {"sc_self_kindness", 214},
    {"scheduling", 113}, {"score_keeping", 187}, {"secure_closeness", 94}, {"security", 84},
    {"self_compassion", 176}, {"self_criticism", 292}, {"self_direction", 91}, {"self_disclosure", 197},
    {"sensory_sensitivity", 166}, {"sexual", 136}, {"shame", 118}, {"shared_future", 75}, {"shehe", 18},
    {"shopping", 135}, {"should_statements", 157}, {"sign_offs", 106}, {"sleep", 164}, {"smell_taste", 102},
    {"social_media", 114}, {"socrefs", 161}, {"softeners", 106}, {"space", 178},
    {"spiritual_forgiveness", 255}, {"spiritual_practice", 284}, {"spiritual_seeking", 561},
    {"spiritual_struggle", 495}, {"sports", 145}, {"stimulation", 102}, {"stonewalling", 45},
    {"substances", 165}, {"suicidal_ideation", 63}, {"superiority", 106}, {"surprise", 139}, {"swear", 125},
    {"taking_responsibility", 119}, {"tech", 336}, {"tentative", 145}, {"they", 17}, {"thread_closing", 42},
    {"thread_opening", 33}, {"threat", 72}, {"time", 236}, {"tradition", 109}, {"transcendence", 194},
    {"travel", 162}, {"trust", 157}, {"turning_toward_good_news", 74}, {"universalism", 109},
    {"validation", 220}, {"value_achievement", 125}, {"value_power", 103}, {"vehicle", 154}, {"verbs", 870},
    {"violence", 122}, {"visual", 103}, {"want", 97}, {"we", 13}, {"weather", 137}, {"wellness", 129},
    {"willingness", 110}, {"withdrawal", 170}, {"work", 256}, {"you", 37},
};
// Lists still to be written by hand: exempt from the size checks while they hold only their
// telling entries. A list leaves this set when it is written.
const std::set<std::string_view> kStillToWrite = {
    "acceptance", "accepting_influence", "achievement", "acquire", "active_listening", "acts_of_service",
    "admiration", "affectionate_touch", "affiliation", "afterlife_soul", "agency", "agreement", "allure",
    "amotivation", "amusement", "anger", "anticipation", "anxiety", "apology_repair", "appreciating_life",
    "asking_space_kindly", "assent", "attachment_anxiety", "attachment_avoidance", "attachment_fearful",
    "attachment_security", "attention", "authority_vice", "authority_virtue", "autonomy",
    "autonomy_frustration", "autonomy_satisfaction", "awe", "being_mode", "benevolence", "blame_shifting",
    "body_awareness", "boredom", "boundaries", "burnout_cynicism", "burnout_exhaustion",
    "burnout_inefficacy", "calm", "care_vice", "care_virtue", "caregiving", "catastrophizing", "causation",
    "celebration", "certainty", "character_appreciation", "checking_in", "cognitive_load", "commitment",
    "communication", "communion", "comparisons", "compassion", "competence", "competence_frustration",
    "competence_satisfaction", "compliment", "compromise", "conflict", "conformity", "confusion", "contempt",
    "contentment", "coping_acceptance", "coping_avoidance", "coping_distraction", "coping_self_soothing",
    "coping_support_seeking", "counterfactual_modal", "courage", "criticism", "curiosity", "daily_sharing",
    "decision", "defence_denial", "defence_minimising", "defence_rationalising", "defensiveness",
    "deference", "demand", "desire_craving", "differentiation", "disagreement", "disappointment",
    "discrepancy", "disgust", "dishonesty_talk", "dismissiveness", "disqualifying_positive", "doing_mode",
    "emo_neg", "emo_pos", "emotional_reasoning", "emotional_suppression", "empathy", "encouragement",
    "engagement", "entitlement", "envy", "escalation", "excitement", "existential_responsibility",
    "explanation_optimistic", "explanation_pessimistic", "fairness_vice", "fairness_virtue",
    "faith_community", "faith_conviction", "faith_doubt", "fatigue", "fear", "fillers", "formality",
    "fortune_telling", "frustration", "fulfill", "gentle_startup", "good_morning", "good_night", "gratitude",
    "gratitude_emotion", "greeting", "growth", "guilt", "guilt_tripping", "having_mode", "hedonism", "hope",
    "hopelessness", "hostility", "humour_affiliative", "humour_aggressive", "humour_self_defeating",
    "humour_self_enhancing", "hurt", "indicative_modal", "indirect", "insecurity", "insight", "insult",
    "intensifiers", "invitation", "jealousy", "joking_frames", "joy", "joy_serenity", "labeling", "lack",
    "letting_go", "locus_external", "locus_internal", "logistics", "loneliness", "longing", "love",
    "love_gifts", "love_reverence", "love_you", "loyalty_vice", "loyalty_virtue", "meaning", "memory",
    "mental", "metacommunication", "mind_acting_aware", "mind_autopilot", "mind_describing",
    "mind_describing_difficulty", "mind_judging_feelings", "mind_nonjudging", "mind_nonreacting",
    "mind_observing", "mind_reactivity", "mind_reading", "mind_wandering", "mindset_fixed", "mindset_growth",
    "monitoring_control", "moralization", "motivation_external", "motivation_identified",
    "motivation_intrinsic", "motivation_introjected", "need", "negemo", "netspeak", "neutrality",
    "nonfluencies", "nonreligious_spirituality", "nostalgia", "novelty", "open_mindedness", "open_questions",
    "others_relationships", "overgeneralizing", "overwhelm", "parenting", "partner_curiosity",
    "peace_stillness", "perfectionism", "personalizing", "perspective_taking", "pet_name", "planning",
    "please", "polite", "posemo", "power", "pride", "problem_solving", "promise", "prosocial",
    "purpose_calling", "quality_time", "reappraisal", "reason_weighing", "reassurance",
    "reassurance_seeking", "recovery_rest", "reflection", "regret", "relatedness", "relatedness_frustration",
    "relatedness_satisfaction", "relationship_milestones", "relief", "repair_attempts", "request", "reward",
    "risk", "romance", "rumination", "sacrifice_investment", "sadness", "sanctity_vice", "sanctity_virtue",
    "sarcasm_markers", "sc_common_humanity", "sc_isolation", "sc_mindfulness", "sc_over_identification",
    "sc_self_judgment", "sc_self_kindness", "scheduling", "score_keeping", "secure_closeness", "security",
    "self_compassion", "self_criticism", "self_direction", "self_disclosure", "sensory_sensitivity", "shame",
    "shared_future", "should_statements", "sign_offs", "socrefs", "softeners", "spiritual_forgiveness",
    "spiritual_practice", "spiritual_seeking", "spiritual_struggle", "stimulation", "stonewalling",
    "suicidal_ideation", "superiority", "surprise", "taking_responsibility", "tentative", "thread_closing",
    "thread_opening", "threat", "tradition", "transcendence", "trust", "turning_toward_good_news",
    "universalism", "validation", "value_achievement", "value_power", "want", "wellness", "willingness",
    "withdrawal",
};
// Every emoticon key the tone table must hold, no more and no fewer. Order does not matter because
// the test compares sets, but the 73 entries must match the key count asserted there.
constexpr std::string_view kEmoticons[] = {
    ":)", ":-)", ":))", ":)))", "(:", "=)", ":]", ":}", ":3", ":D", ":-D", "xD", "XD", "xDD", "XDD", ";)",
    ";-)", ";D", ":P", ":p", ":-P", ":-p", ";P", ";p", "xP", "XP", ":*", ":-*", "<3", "<33", "<333", "^_^",
    "^^", "^.^", "^-^", ":')", "B)", "8)", "\\o/", "(y)", ":(", ":-(", ":((", ":(((", "):", "=(", ":[",
    ":'(", ":'-(", "T_T", "T.T", ";(", ";_;", ":/", ":-/", ":\\", ":|", ":-|", "-_-", "-.-", ">:(", ">:-(",
    "D:", ":@", ":S", ":s", "o_O", "O_o", "</3", ">_<", "-_-;", ":$", "(n)",
};
// Code points of every emoji key in the tone table. Each is encoded to UTF-8 before the set
// comparison, and the test pins the count at 146.
constexpr char32_t kEmoji[] = {
    0x2764, 0x1F60D, 0x1F618, 0x1F970, 0x1F495, 0x1F60A, 0x1F600, 0x1F602, 0x1F923, 0x1F44D, 0x1F389,
    0x1F642, 0x1F644, 0x1F622, 0x1F62D, 0x1F61E, 0x1F614, 0x1F612, 0x1F44E, 0x1F620, 0x1F621, 0x1F494,
    0x1F603, 0x1F604, 0x1F601, 0x1F606, 0x1F605, 0x1F609, 0x1F607, 0x1F929, 0x1F617, 0x263A, 0x1F61A,
    0x1F619, 0x1F60B, 0x1F61B, 0x1F61C, 0x1F92A, 0x1F61D, 0x1F917, 0x1F92D, 0x1F610, 0x1F611, 0x1F62C,
    0x1F633, 0x1F97A, 0x1F626, 0x1F627, 0x1F628, 0x1F630, 0x1F625, 0x1F631, 0x1F616, 0x1F623, 0x1F613,
    0x1F629, 0x1F62B, 0x1F971, 0x1F624, 0x1F92C, 0x1F47F, 0x1F480, 0x2620, 0x1F4A9, 0x1F921, 0x1F615,
    0x1F641, 0x2639, 0x1F61F, 0x1F912, 0x1F915, 0x1F922, 0x1F92E, 0x1F976, 0x1F635, 0x1F973, 0x1F60E,
    0x1F913, 0x1F60C, 0x1F924, 0x1F62A, 0x1F637, 0x1F9E1, 0x1F49B, 0x1F49A, 0x1F499, 0x1F49C, 0x1F5A4,
    0x1F90D, 0x1F90E, 0x1F49E, 0x1F493, 0x1F497, 0x1F496, 0x1F498, 0x1F49D, 0x1F49F, 0x2763, 0x1F48B,
    0x1F4AF, 0x2728, 0x1F31F, 0x2B50, 0x1F525, 0x1F38A, 0x1F942, 0x1F37E, 0x1F382, 0x1F381, 0x1F3C6, 0x1F947,
    0x1F64C, 0x1F44F, 0x1F44C, 0x1F91D, 0x1F64F, 0x1F4AA, 0x270C, 0x1F91E, 0x1F63A, 0x1F638, 0x1F639,
    0x1F63B, 0x1F63F, 0x1F640, 0x1F63E, 0x1F308, 0x2600, 0x1F339, 0x1F338, 0x1F490, 0x1F33A, 0x1F33B, 0x26A0,
    0x274C, 0x2705, 0x2714, 0x1F63D, 0x1FAF6, 0x1F979, 0x1FAE0, 0x1FAE1, 0x1F927, 0x1F911, 0x1F925, 0x1FAE4,
};
// Compared with the parsed boosters as a whole vector, so order and spelling both count.
// Reordering either this list or the contract fails the test, even with the same words.
const std::vector<std::string> kBoosters = {
    "very", "really", "so", "extremely", "super", "totally", "incredibly", "absolutely", "too", "completely",
    "considerably", "decidedly", "deeply", "effing", "enormously", "entirely", "especially", "exceptionally",
    "extraordinarily", "fabulously", "flipping", "flippin", "freaking", "freakin", "frickin", "fricking",
    "friggin", "frigging", "fully", "fucking", "fuckin", "greatly", "hella", "highly", "hugely", "intensely",
    "majorly", "most", "particularly", "purely", "quite", "remarkably", "substantially", "thoroughly",
    "tremendously", "uber", "unbelievably", "unusually", "utterly", "mega", "mad", "wicked", "insanely",
    "crazy", "hecka", "sooo", "soooo", "sooooo", "realllly", "reallly", "rly", "srsly", "seriously", "truly",
};
// Same exact, order-sensitive comparison as the boosters.
const std::vector<std::string> kDampeners = {
    "kinda", "sorta", "slightly", "somewhat", "barely", "almost", "hardly", "kindof", "sortof", "less",
    "little", "marginally", "occasionally", "partly", "scarcely", "mildly", "moderately", "fairly", "rather",
    "relatively", "semi",
};
// Tone negators in the contract's order, using spellings without apostrophes such as "dont". The
// scope section carries the "n't" suffix separately in negator_suffixes.
const std::vector<std::string> kNegators = {
    "not", "no", "never", "nothing", "nobody", "neither", "nor", "without", "cannot", "dont", "cant", "wont",
    "isnt", "wasnt", "didnt", "doesnt", "arent", "aint", "couldnt", "darent", "hadnt", "hasnt", "havent",
    "mightnt", "mustnt", "neednt", "none", "nope", "nowhere", "oughtnt", "shant", "shouldnt", "werent",
    "wouldnt", "rarely", "seldom", "despite", "nah", "naw",
};
// The lists the scope section applies to. There are 40, the number
// CompiledTableHoldsEveryListAndTheScopedOnes expects among the compiled scoped flags.
// MeasuresAndScopeNameExistingLists also requires each name to be a real list.
const std::vector<std::string> kScopeLists = {
    "admiration", "amusement", "anger", "anticipation", "anxiety", "awe", "boredom", "calm", "certainty",
    "compassion", "confusion", "contentment", "curiosity", "disappointment", "disgust", "emo_neg", "emo_pos",
    "envy", "excitement", "fatigue", "fear", "frustration", "gratitude_emotion", "guilt", "hope",
    "insecurity", "joy", "loneliness", "longing", "love", "negemo", "overwhelm", "posemo", "pride", "regret",
    "relief", "sadness", "shame", "surprise", "trust",
};
// Scope negators, held alphabetically unlike the tone negators. This set leaves out tone-only
// words such as "nope", "rarely", "despite", "darent" and "oughtnt".
const std::vector<std::string> kScopeNegators = {
    "aint", "arent", "cannot", "cant", "couldnt", "didnt", "doesnt", "dont", "hadnt", "hasnt", "havent",
    "isnt", "mightnt", "mustnt", "neednt", "neither", "never", "no", "nobody", "none", "nor", "not",
    "nothing", "nowhere", "shant", "shouldnt", "wasnt", "werent", "without", "wont", "wouldnt",
};
// Multi-word phrases opening with a negator, held as pseudo_negations. Apostrophe and bare
// spellings both appear, as in "can't help" and "cant help", so each spelling must be listed.
const std::vector<std::string> kPseudoNegations = {
    "not only", "not just", "not to mention", "not gonna lie", "not going to lie", "no doubt", "no wonder",
    "no matter", "no joke", "no lie", "nothing but", "without a doubt", "never so", "never this",
    "never been so", "never been this", "never been more", "never been happier", "never been better",
    "never felt so", "never felt this", "never felt more", "never felt better", "never stop", "can't help",
    "cant help", "couldn't help", "couldnt help", "can't stop", "cant stop", "couldn't stop", "couldnt stop",
    "can't wait", "cant wait", "couldn't be happier", "couldnt be happier", "couldn't be prouder",
    "couldnt be prouder", "couldn't be more", "couldnt be more",
};
// First-person forms, with contracted and bare spellings side by side, since a token can carry an
// inner apostrophe ("i'm") or not ("im").
const std::vector<std::string> kFirstPerson = {
    "i", "i'm", "im", "i've", "ive", "i'd", "i'll", "me", "my", "myself", "mine", "we", "we're", "we've",
    "we'll", "we'd", "us", "our", "ours", "ourselves",
};
// Second-person forms, including short chat spellings such as "u", "ur" and "ya". These are
// compared in order like the other person lists.
const std::vector<std::string> kSecondPerson = {
    "you", "you're", "youre", "you've", "youve", "you'll", "you'd", "u", "ur", "your", "yours", "yourself",
    "ya", "yall",
};
// Third-person forms. "her" and "hers" appear alongside "he's"/"hes" pairs, all compared in order.
const std::vector<std::string> kThirdPerson = {
    "he", "she", "they", "he's", "she's", "they're", "hes", "shes", "theyre", "he'll", "she'll", "they'll",
    "he'd", "she'd", "they'd", "they've", "him", "her", "them", "his", "their", "hers", "theirs", "himself",
    "herself", "themselves",
};
// Compared in order with scope.idioms. Every entry spans two or more words.
const std::vector<std::string> kIdioms = {
    "good luck", "good morning", "good night", "have a good", "have a great", "have a nice", "have fun",
    "enjoy your", "happy hour", "heart attack", "haunted house", "crushed it", "take it to heart",
    "happy to help", "glad to help", "sounds good", "all good", "good job", "good idea", "good point",
    "hope you", "hope your", "my pleasure", "sorry to bother",
};

// Parses the built-in text once, on first use, into a function-local static that every test
// shares. C++ runs that initialisation once even across threads. A parse error is thrown as
// std::runtime_error carrying the parser's message, so any test that calls this fails instead of
// reading an empty contract; a later call tries the parse again.
const Lexicons& contract() {
  static const Lexicons read = [] {
    auto parsed = parse_lexicons(built_in_lexicons_text());
    if (!parsed) throw std::runtime_error(parsed.error().text());
    return std::move(*parsed);
  }();
  return read;
}

// Looks a list up by name. at throws std::out_of_range for a name the contract lacks, and the test
// framework reports that as a failure of the calling test.
const List& list(std::string_view name) { return contract().lists.at(std::string(name)); }

// Why an entry breaks the entry syntax, or empty when it keeps it.
std::string entry_problem(std::string_view entry) {
  // Length counts bytes, including any leading caret, so an 81-byte entry passes and an 82-byte
  // one fails. The empty entry is rejected here, before front() reads it.
  if (entry.empty() || entry.size() > 81) return "length";
  std::string_view body = entry;
  // Only one leading caret is removed. A caret anywhere else later fails the character check, as
  // in "a ^b", and a lone "^" leaves an empty body.
  if (body.front() == '^') body.remove_prefix(1);
  std::vector<std::string_view> tokens;
  // Splits on each single space, so a leading, trailing or doubled space leaves an empty token; "
  // hi" gives {"", "hi"}. When find returns npos, substr takes the rest of the body and the loop
  // ends. An empty body still yields one empty token.
  for (std::size_t at = 0;;) {
    const std::size_t space = body.find(' ', at);
    tokens.push_back(body.substr(at, space - at));
    if (space == std::string_view::npos) break;
    at = space + 1;
  }
  // Eighteen one-letter words joined by spaces pass, and a nineteenth fails here.
  if (tokens.size() > 18) return "more than 18 tokens";
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::string_view token = tokens[i];
    // Only the last token may end in '*', and only one star is stripped. So "happi*" is checked as
    // "happi", "ha**" still fails the character check, and a bare "*" becomes an empty token.
    if (token.ends_with('*')) {
      if (i + 1 != tokens.size()) return "\"*\" before the last token";
      token.remove_suffix(1);
    }
    if (token.empty()) return "empty token";
    if (!std::all_of(token.begin(), token.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '\''; }))
      return "a character outside a-z, 0-9 and the apostrophe";
    // Inner apostrophes are kept, as in "can't" or "i'd've", but "'em" and "girls'" fail here.
    if (token.front() == '\'' || token.back() == '\'') return "a token that begins or ends with an apostrophe";
  }
  return {};
}

// Counts how many entries carry each valence, keyed by value, so the counts sum to the table size.
template <typename Table>
std::map<std::int64_t, int> histogram(const Table& table) {
  std::map<std::int64_t, int> counts;
  for (const auto& [key, valence] : table) ++counts[valence];
  return counts;
}

// Exact string match: "happi*" is found only when written with its star, never by a word it would
// cover.
bool contains(const List& l, std::string_view entry) {
  return std::find(l.entries.begin(), l.entries.end(), entry) != l.entries.end();
}

TEST(LexiconsContent, ExactlyTheStatedListNames) {
  std::set<std::string> names;
  // Collects the names actually parsed, for a two-way set comparison rather than a lookup that
  // would miss extra lists.
  for (const auto& [name, l] : contract().lists) names.insert(name);
  std::set<std::string> stated;
  for (const auto& [name, size] : kListSizes) stated.insert(std::string(name));
  EXPECT_EQ(names, stated);
  // The three checks together mean kListSizes is the full list of names, holds 367 of them, and
  // every exempt name is a real list.
  EXPECT_EQ(stated.size(), 367u);
  for (const std::string_view name : kStillToWrite) EXPECT_TRUE(stated.contains(std::string(name))) << name;
}

TEST(LexiconsContent, WrittenListsKeepTheirSizes) {
  std::size_t checked = 0;
  for (const auto& [name, size] : kListSizes) {
    if (kStillToWrite.contains(name)) continue;
    ++checked;
    // list() throws for an unknown name, but ExactlyTheStatedListNames already ties the names
    // together.
    const std::size_t have = list(name).entries.size();
    // Tolerance is a tenth of the stated size, and at least one. Size 19 gives slack 1 and allows
    // 18 to 20 entries; size 870 gives 87 and allows 783 to 957.
    const std::size_t slack = std::max<std::size_t>(1, size / 10);
    EXPECT_LE(have, size + slack) << name << " holds " << have << " of " << size;
    EXPECT_GE(have + slack, size) << name << " holds " << have << " of " << size;
  }
  // Guards from the other side: if too many lists move into kStillToWrite, fewer than 78 are
  // size-checked and this fails.
  EXPECT_GE(checked, 78u);
}

TEST(LexiconsContent, EveryEntryKeepsTheSyntax) {
  for (const auto& [name, l] : contract().lists) {
    // The views point into l.entries, which lives in the static contract, so they stay valid.
    // Duplicates are checked within each list only; the same entry may appear in different lists.
    std::set<std::string_view> seen;
    for (const std::string& entry : l.entries) {
      EXPECT_EQ(entry_problem(entry), "") << name << ": \"" << entry << '"';
      // insert returns false in second when the same string is already in seen.
      EXPECT_TRUE(seen.insert(entry).second) << name << ": \"" << entry << "\" twice";
    }
  }
}

TEST(LexiconsContent, EntrySyntaxCheckCatchesEachFault) {
  // Each case says whether entry_problem should find nothing wrong. The failing cases cover
  // length, empty tokens from stray spaces, capitals, non-ASCII, misplaced stars and carets, edge
  // apostrophes, a hyphen and the 18-token cap. The last two cases take the first 81 and 82
  // characters of the same run of a's, one byte either side of the limit.
  const std::pair<std::string_view, bool> cases[] = {
      {"i'm", true},           {"^good morning", true}, {"happi*", true},       {"^heyy*", true},
      {"0*", true},            {"can't help", true},    {"", false},            {" hi", false},
      {"hi ", false},          {"good  night", false},  {"Hi", false},          {"caf\u00E9", false},
      {"ha*ha", false},        {"ha* ha", false},       {"a ^b", false},        {"girls' night", false},
      {"'em", false},          {"*", false},            {"^", false},           {"a-b", false},
      {"a b c d e f g h i j k l m n o p q r", true},    {"a b c d e f g h i j k l m n o p q r s", false},
      {std::string_view("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 81), true},
      {std::string_view("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 82), false},
  };
  // Only whether a reason is returned is tested, not which reason.
  for (const auto& [entry, keeps] : cases) EXPECT_EQ(entry_problem(entry).empty(), keeps) << '"' << entry << '"';
}

TEST(LexiconsContent, MeasuresAndScopeNameExistingLists) {
  const Measures& m = contract().measures;
  // Gathers the list names used by emotion_words, the six measure families and the scope lists, so
  // every name any of them refers to can be checked.
  std::vector<std::string> named(m.emotion_words);
  for (const MeasureFamily* family : {&m.rates, &m.function_words, &m.politeness, &m.affection, &m.rituals, &m.threads})
    for (const auto& [measure, lists] : *family) named.insert(named.end(), lists.begin(), lists.end());
  named.insert(named.end(), contract().scope.lists.begin(), contract().scope.lists.end());
  // A name missing from contract().lists would make any later lookup of that list throw.
  for (const std::string& name : named) EXPECT_TRUE(contract().lists.contains(name)) << name;
}

TEST(LexiconsContent, FixedSectionsAreTheStatedTables) {
  const Measures& m = contract().measures;
  // Rates map a measure name to the lists behind it. Most use one list of the same name, but
  // negative_emotion draws on four lists and swearing reads "swear".
  const MeasureFamily rates = {
      {"i", {"i"}}, {"we", {"we"}}, {"you", {"you"}}, {"negative_emotion", {"negemo", "anger", "anxiety", "sadness"}},
      {"positive_emotion", {"posemo"}}, {"anger", {"anger"}}, {"anxiety", {"anxiety"}}, {"sadness", {"sadness"}},
      {"certainty", {"certainty"}}, {"tentative", {"tentative"}}, {"absolutist", {"absolutist"}},
      {"swearing", {"swear"}}, {"apology_repair", {"apology_repair"}}, {"shehe", {"shehe"}}, {"they", {"they"}},
      {"insight", {"insight"}}, {"causation", {"causation"}}, {"discrepancy", {"discrepancy"}},
      {"differentiation", {"differentiation"}}, {"motion", {"motion"}}, {"focus_past", {"focus_past"}},
      {"focus_present", {"focus_present"}}, {"focus_future", {"focus_future"}}, {"netspeak", {"netspeak"}}};
  // MeasureFamily equality compares every measure name and its lists in order, so an extra or
  // reordered list fails.
  EXPECT_EQ(m.rates, rates);
  // Builds a family in which each measure reads exactly one list of its own name, as "greeting" ->
  // {"greeting"}.
  const auto same_names = [](std::initializer_list<std::string> names) {
    MeasureFamily family;
    for (const std::string& n : names) family[n] = {n};
    return family;
  };
  EXPECT_EQ(m.function_words, same_names({"personal_pronouns", "impersonal_pronouns", "articles", "prepositions",
                                          "auxiliary_verbs", "adverbs", "conjunctions", "negations", "quantifiers"}));
  EXPECT_EQ(m.politeness, same_names({"gratitude", "deference", "greeting", "please", "indirect",
                                      "counterfactual_modal", "indicative_modal"}));
  EXPECT_EQ(m.emotion_words, (std::vector<std::string>{"posemo", "negemo", "anger", "anxiety", "sadness"}));
  // Spelled out because the names differ: the pet_names measure reads the pet_name list and
  // compliments reads compliment.
  EXPECT_EQ(m.affection, (MeasureFamily{{"love_you", {"love_you"}}, {"pet_names", {"pet_name"}}, {"compliments", {"compliment"}}}));
  EXPECT_EQ(m.rituals, same_names({"good_morning", "good_night"}));
  EXPECT_EQ(m.threads, (MeasureFamily{{"closing", {"thread_closing"}}, {"opening", {"thread_opening"}}, {"play", {"play"}}}));

  // Play emoji are compared as a vector of UTF-8 strings, so their order matters as well as the
  // set.
  std::vector<std::string> play;
  for (const char32_t c : {0x1F602, 0x1F923, 0x1F606, 0x1F61C, 0x1F61D, 0x1F61B, 0x1F92A, 0x1F639})
    utf8::append(play.emplace_back(), c);
  EXPECT_EQ(contract().threads.play_emoji, play);

  const ToneLexicon& tone = contract().tone;
  // The three tone word lists are checked whole against the constants above, spelling and order
  // included.
  EXPECT_EQ(tone.boosters, kBoosters);
  EXPECT_EQ(tone.dampeners, kDampeners);
  EXPECT_EQ(tone.negators, kNegators);

  const ScopeLexicon& scope = contract().scope;
  EXPECT_EQ(scope.lists, kScopeLists);
  // Scope breaks and question marks are single strings compared byte for byte, multi-byte
  // characters included, so their order is fixed too.
  EXPECT_EQ(scope.scope_breaks, "\n.,;:!?\u2026()\u2014\u2013\uFF1F");
  // The window sizes are pinned as plain numbers: 3 for negation, and 6 with 3 after for the
  // person rules.
  EXPECT_EQ(scope.negation.window, 3u);
  EXPECT_EQ(scope.negation.negators, kScopeNegators);
  EXPECT_EQ(scope.negation.negator_suffixes, (std::vector<std::string>{"n't"}));
  EXPECT_EQ(scope.negation.pseudo_negations, kPseudoNegations);
  EXPECT_EQ(scope.negation.question_marks, "?\uFF1F");
  EXPECT_EQ(scope.person.window, 6u);
  EXPECT_EQ(scope.person.after_window, 3u);
  EXPECT_EQ(scope.person.first_person, kFirstPerson);
  EXPECT_EQ(scope.person.second_person, kSecondPerson);
  EXPECT_EQ(scope.person.third_person, kThirdPerson);
  // Open and close each hold a curly quote and the straight quote, so the straight quote appears
  // in both. The line prefix is the single character '>'.
  EXPECT_EQ(scope.quotes.open, "\u201C\"");
  EXPECT_EQ(scope.quotes.close, "\u201D\"");
  EXPECT_EQ(scope.quotes.line_prefix, ">");
  EXPECT_EQ(scope.idioms, kIdioms);
}

TEST(LexiconsContent, ToneWordsKeepTheirFormAndHistogram) {
  const ValenceTable& words = contract().tone.words;
  // The count, the form rule and the histogram must agree: the histogram counts sum to 1657, and
  // no word has valence 0.
  EXPECT_EQ(words.size(), 1657u);
  // Each word is 2 to 15 lowercase ASCII letters, so no apostrophes, digits or wildcards appear in
  // the tone words.
  for (const auto& [word, valence] : words) {
    EXPECT_TRUE(word.size() >= 2 && word.size() <= 15 &&
                std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        << word;
    EXPECT_TRUE(valence >= -4 && valence <= 4 && valence != 0) << word << ' ' << valence;
  }
  // Changing one word's valence moves one count between buckets and fails here, even when the size
  // and form checks still pass.
  EXPECT_EQ(histogram(words), (std::map<std::int64_t, int>{{-4, 2}, {-3, 127}, {-2, 640}, {-1, 177}, {1, 109}, {2, 478}, {3, 122}, {4, 2}}));
  const std::pair<std::string_view, std::int64_t> telling[] = {
      {"ecstatic", 4}, {"overjoyed", 4}, {"love", 3},  {"great", 3},  {"good", 2},      {"ty", 2},         {"cool", 1}, {"hope", 1},
      {"sorry", -1},   {"nope", -1},     {"bad", -2},  {"mad", -2},   {"hate", -3},     {"suicidal", -4}, {"suicide", -4}};
  for (const auto& [word, valence] : telling) {
    // Stops the test before at() would throw for a missing word.
    ASSERT_TRUE(words.contains(std::string(word))) << word;
    EXPECT_EQ(words.at(std::string(word)), valence) << word;
  }
}

TEST(LexiconsContent, EmoticonsAreTheStatedKeysWithTheirHistogram) {
  const ValenceTable& emoticons = contract().tone.emoticons;
  std::set<std::string> keys;
  for (const auto& [key, valence] : emoticons) {
    keys.insert(key);
    // Emoticon valences stay within -3..3 and are never 0, a narrower range than the words' -4..4.
    EXPECT_TRUE(valence >= -3 && valence <= 3 && valence != 0) << key;
  }
  // Both sides are sets, so this fails on any missing or extra key whatever the order.
  EXPECT_EQ(keys, std::set<std::string>(std::begin(kEmoticons), std::end(kEmoticons)));
  EXPECT_EQ(keys.size(), 73u);
  // The bucket counts sum to 73, the key count asserted just above.
  EXPECT_EQ(histogram(emoticons), (std::map<std::int64_t, int>{{-3, 4}, {-2, 14}, {-1, 15}, {1, 13}, {2, 24}, {3, 3}}));
  const std::pair<std::string_view, std::int64_t> telling[] = {
      {":)", 2}, {";)", 1}, {":P", 1}, {"<3", 3}, {":(", -2}, {":/", -1}, {">:(", -3}, {"</3", -3}};
  for (const auto& [key, valence] : telling) EXPECT_EQ(emoticons.at(std::string(key)), valence) << key;
}

TEST(LexiconsContent, EmojiAreTheStatedKeysWithTheirHistogram) {
  const ValenceTable& emoji = contract().tone.emoji;
  std::set<std::string> keys;
  for (const auto& [key, valence] : emoji) {
    keys.insert(key);
    EXPECT_TRUE(valence >= -3 && valence <= 3 && valence != 0) << key;
  }
  std::set<std::string> stated;
  // Rebuilds the expected keys by encoding each code point as UTF-8, the form the table uses for
  // its keys.
  for (const char32_t c : kEmoji) {
    std::string key;
    utf8::append(key, c);
    stated.insert(std::move(key));
  }
  EXPECT_EQ(keys, stated);
  EXPECT_EQ(keys.size(), 146u);
  // The bucket counts sum to 146, matching the key count.
  EXPECT_EQ(histogram(emoji), (std::map<std::int64_t, int>{{-3, 5}, {-2, 25}, {-1, 24}, {1, 28}, {2, 44}, {3, 20}}));
  const std::pair<char32_t, std::int64_t> telling[] = {
      {0x2764, 3},   {0x1F60D, 3},  {0x1F602, 2},  {0x1F44D, 2},  {0x1F642, 1},  {0x1F480, 1},  {0x2705, 1},
      {0x1F644, -1}, {0x26A0, -1},  {0x1F622, -2}, {0x1F44E, -2}, {0x1F621, -3}, {0x1F494, -3}, {0x1F92E, -3}};
  for (const auto& [c, valence] : telling) {
    std::string key;
    utf8::append(key, c);
    // On failure the code point is printed in hex rather than as the raw character.
    EXPECT_EQ(emoji.at(key), valence) << std::hex << static_cast<std::uint32_t>(c);
  }
}

TEST(LexiconsContent, StatedEntriesArePresent) {
  // Spot checks that hold whatever the list sizes: caret entries, wildcard entries and a form with
  // two apostrophes, "i'd've".
  for (const std::string_view e : {"i", "me", "i'm", "i'd've"}) EXPECT_TRUE(contains(list("i"), e)) << e;
  for (const std::string_view e : {"^hi", "^good morning", "^what's up"}) EXPECT_TRUE(contains(list("greeting"), e)) << e;
  for (const std::string_view e : {"happi*", "joy*", "adore*"}) EXPECT_TRUE(contains(list("posemo"), e)) << e;
  // Absolutist is written in full and checked entry by entry, in order. Its 19 entries match the
  // size stated in kListSizes.
  EXPECT_EQ(list("absolutist").entries,
            (std::vector<std::string>{"absolutely", "all", "always", "complete", "completely", "constant", "constantly",
                                      "definitely", "entire", "ever", "every", "everyone", "everything", "full", "must",
                                      "never", "nothing", "totally", "whole"}));
}

TEST(LexiconsContent, CompiledTableHoldsEveryListAndTheScopedOnes) {
  // compiled_lexicon() is a separate accessor from contract(). Its category names must cover all
  // 367 lists, and exactly 40 must carry the scoped flag, the number of names in kScopeLists.
  const CompiledLexicon& lexicon = compiled_lexicon();
  EXPECT_EQ(lexicon.categories.names.size(), 367u);
  EXPECT_EQ(std::count(lexicon.categories.scoped.begin(), lexicon.categories.scoped.end(), true), 40);
}

}  // namespace
}  // namespace orvale::ingest
