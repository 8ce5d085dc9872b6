/*
 * Describes, row by row, what each adapter class selects, which table and fields it may write and
 * when it re-reads, and builds the select statements from that. The first call to find or all
 * turns the raw table into AdapterClass objects and an index by lowercase name, and both functions
 * then serve this one shared catalogue, which does not change afterwards. A caller normally looks
 * up a class with find and passes it to selectCommand with the arguments its kind needs. Classes
 * without an argument get their fixed text, most others get the first argument appended, and the
 * date and shift classes get a statement written out in full here.
 */
#include "vcxler/cursors.h"

#include "vcxler/dberror.h"

#include <QHash>
#include <QRegularExpression>

namespace {

using Arg = AdapterClass::Argument;

// Each value is a separate bit, so a row can combine them: Turkish | OneRow is 6, and build takes
// the bits apart again with masks. ReadOnly, Never, EachUpdate and EachInsert all decide the
// re-read mode; a row with none of them keeps the default, a re-read after the send.
enum Flag : unsigned {
    // Stronger than Never: build also empties the list of updatable fields, whatever the row says
    // there.
    ReadOnly = 1,    // never sends, never re-reads
    Turkish = 2,     // switches the program to Turkish collation when constructed
    OneRow = 4,      // a settings table of one row
    // Says nothing about writing: kslsafisi carries this flag and still has an update table and
    // updatable fields.
    Never = 8,       // no re-read after a send
    EachUpdate = 16, // re-reads after an update instead of after the send
    EachInsert = 32, // re-reads after the send and after an insertion
};

// The raw form of one catalogue entry, kept as plain literals so that the table needs no run-time
// construction. The entries below are initialised by position, so reordering or inserting a field
// here shifts the values of the whole table; neighbouring fields are often both strings, and the
// compiler would not notice. Unused text fields hold an empty string, not a null pointer, because
// build dereferences localName.
struct Row {
    // The key under which find looks the class up, so it must be unique without regard to case. It
    // also stands in for an empty localName and begins the messages about bad arguments.
    const char* name;
    // Becomes the update table when updateTable is empty, so it must then be one real table name.
    // A class whose source lists several tables, such as ptsayacac, therefore needs "-" there.
    const char* source;
    // The argument is joined on without a separator, so the text must end in a space wherever one
    // is needed: "select * from crliste order by " and "ckodu" give "select * from crliste order
    // by ckodu". DateShift rows leave it empty because selectCommand does not read it for them.
    const char* select; // the class's argument follows it
    // Decides how selectCommand treats the caller's arguments; the text in select has to end in
    // the way that suits this kind.
    Arg argument;
    const char* localName;   // empty: the class name
    const char* updateTable; // empty: the source; "-": none
    // Comma-separated, like updatable; names() turns both into lists.
    const char* keys;
    const char* updatable;
    // A sum of Flag bits; 0 means a writable class that re-reads after the send.
    unsigned flags;
};

// The 35 classes the assistant constructs come first, then the others in alphabetical order.
// clang-format off
const Row rows[] = {
    {"vizedar", "asistan", "select * from asistan", Arg::None, "", "", "", "duzenleme,d_gunayyil,d_saat,d_gun1,d_gun2,d_gun3,d_gun4,d_gun5,d_gun6,d_gun7,d_ayingunu,yedekleme,y_gunayyil,y_saat,y_gun1,y_gun2,y_gun3,y_gun4,y_gun5,y_gun6,y_gun7,y_ayingunu,dosyala,dguncelle,dg_gunayyil,dg_saat,dg_gun1,dg_gun2,dg_gun3,dg_gun4,dg_gun5,dg_gun6,dg_gun7,dg_ayingunu,firma,online", Turkish | OneRow},
    {"backups", "backups", "select * from backups", Arg::None, "", "", "", "tarih,dosya,db,device", Turkish},
    {"firmalar", "firmalar", "select * from firmalar", Arg::None, "", "-", "", "firmano,firma,versiyon,tarih", Turkish},
    {"kullanici", "kullanici", "select * from kullanici", Arg::None, "", "", "", "kulno,kulismi,girtar,girsaat,ciktar,ciksaat,kuldrm,kulnet,ksira,sifre", 0},
    {"ftpbilgi", "ftpbilgi", "select * from ftpbilgi", Arg::None, "", "", "", "firma,gidentrh,gidendsy,gelentrh,gelendsy,drm", 0},
    {"ftpicerik", "ftpicerik", "select * from ftpicerik", Arg::None, "", "", "", "firma,dosyaadi,icerik,sno,drm", 0},
    {"ftpparam", "ftpparam", "select * from ftpparam", Arg::None, "", "", "", "otomatikkod,sunucu,kullanici,sifre,import,export,exbastime,exbittime,experyod,imbastime,imbittime,imperyod,hedefyolu,dosyayap", OneRow},
    {"cari", "cari", "select * from cari", Arg::None, "", "", "csira", "atarih,krbag,mkodu,ckodu,cokod1,cokod2,cgno,cunvan,cadi,ccinsi,cadres1,cadres2,cadres3,vergino,vergidaire,tel1,tel2,faks,cdrm,sbtgun,oplan,iskgrup1,iskgrup2,iskgrup3,vdfark,kreditb,risktb,fiyatkod,cnot,rsm,kartno,mtsno,gecsur,dbborc,dbalacak,dbakur,dbbkur,dbkurf,csira,logd", Turkish},
    {"emtia", "emtia", "select * from emtia", Arg::None, "", "", "esira", "atarih,ekodu,eokod1,eokod2,eadi,efadi,birim1,birim2,birim3,carpan1,carpan2,carpan3,grupbag,reyonbag,afiyat1,afiyat2,afiyat3,sfiyat1,sfiyat2,sfiyat3,averno,sverno,mcikis,mgiris,dbstok,dbdegeri,dbalis,dbsatis,kur,hedef,aeno,enot,ktipi,stakip_bag,mml,k,logd", Turkish | EachUpdate},
    {"yag", "yag", "select * from yag", Arg::None, "", "", "ysira", "atarih,ykodu,yokod1,yokod2,yadi,afiyat1,afiyat2,afiyat3,sfiyat1,sfiyat2,sfiyat3,averno,sverno,ysira,mgiris,mcikis,dbstok,dbalis,dbsatis,kur,hedef,ynot,logd", Turkish},
    {"ayakit", "ayakit", "select * from ayakit", Arg::None, "", "", "asira", "atarih,akod,aokod1,aokod2,aadi,afiyat1,sfiyat1,sfiyat2,sfiyat3,sfiyat4,sfiyat5,averno,sverno,asira,mgiris,mcikis,dbstokdeg,kur,hedef,anot,logd,songirisfyt,songrstrh", Turkish},
    {"tank", "tank", "select * from tank", Arg::None, "", "", "tsira", "atarih,tkod,tadi,tnot,tsbag,tsira,tankdb,tankg,tankc,logd", Turkish},
    {"kslsafisi", "safisi", "select * from safisi ", Arg::Clause, "safisi", "", "", "tarih,bag,miktar,fiyat,aciklama,tutar,evrakno,depono,stoktipi,logd", Never},
    {"kslsevk", "sevk", "select * from sevk ", Arg::Clause, "sevk", "", "", "", ReadOnly},
    {"kslyagdepo", "yagdepo", "select * from yagdepo ", Arg::Clause, "yagdepo", "", "", "", ReadOnly},
    {"kslemtiadepo", "emtiadepo", "select * from emtiadepo ", Arg::Clause, "emtiadepo", "", "", "", ReadOnly},
    {"avstkguncel", "astkguncel", "select * from astkguncel ", Arg::Clause, "", "", "", "", ReadOnly},
    {"yvstkguncel", "ystkguncel", "select * from ystkguncel ", Arg::Clause, "", "", "", "", ReadOnly},
    {"vvstkguncel", "stkguncel", "select * from stkguncel ", Arg::Clause, "", "", "", "", ReadOnly},
    {"astksong", "astksongirenler", "select * from ", Arg::FunctionCall, "", "", "", "", ReadOnly},
    {"astksonc", "astksoncikanlar", "select * from ", Arg::FunctionCall, "", "", "", "", ReadOnly},
    {"ystksong", "ystksongirenler", "select * from ", Arg::FunctionCall, "", "", "", "", ReadOnly},
    {"ystksonc", "ystksoncikanlar", "select * from ", Arg::FunctionCall, "", "", "", "", ReadOnly},
    {"fstksong", "stksongirenler", "select * from ", Arg::FunctionCall, "", "", "", "", ReadOnly},
    {"fstksonc", "stksoncikanlar", "select * from ", Arg::FunctionCall, "", "", "", "", ReadOnly},
    {"kslcafisi", "stkgcafisi", "select * from stkgcafisi ", Arg::Clause, "stkgcafisi", "", "", "", ReadOnly},
    {"stkghareket", "stkghareket", "select * from stkghareket ", Arg::Clause, "", "", "", "", ReadOnly},
    {"gparam", "Gparam", "select * from Gparam", Arg::None, "Gparam", "", "", "firmaadi,calistip,otosis,otoyol1,otoyol2,tankyol,saysis,evraktar,kktar,ksgtar,guncel,sifre,hbag,gkt,srvr,dbuser,dbpass,vey,czfp,chgp,eserig,logd,bbas,buzun,mbas,muzun,elterdosyasi,dosyaadi,sqlkstlm,ip,port", Turkish},
    {"ceksen", "ceksen", "select * from ceksen", Arg::None, "", "", "", "sira,tip,referans,borclu,aciklama,vade,pozkod,tarih,evrakno,cbag,tutar,cekno,senno,banka,sube,hesapno,senadres,duztar,uspul,eksikpul,kefil,vd,vno,ktutar,kurfiyat,kasabag,bankabag,logd,taksitmi", 0},
    {"kslceksenhar", "ceksenhar", "select * from ceksenhar ", Arg::Clause, "ceksenhar", "", "", "sira,referans,vade,pozkod,tarih,evrakno,cbag,tutar,ktutar,kurfiyat,kasabag,bankabag,logd,aktif,tur", 0},
    {"crliste", "crliste", "select * from crliste order by ", Arg::OrderColumn, "", "", "csira", "ckodu,cunvan,csira,dbborc,dbalacak,tborc,talacak", Turkish},
    {"kposveresiye", "posveresiye", "select * from posveresiye ", Arg::Clause, "", "", "", "kredig", 0},
    {"v_liste", "v_liste", "select * from v_liste", Arg::None, "", "", "", "v_tarihi,v_no,tp,logd", 0},
    {"ptsayacac", "ad_Transec, ad_Cari", "", Arg::DateShift, "", "-", "", "", 0},
    {"ad_cari", "ad_cari", "select * from ad_cari", Arg::None, "", "", "vmid", "vmid,ctip,cdurum,cacilistarihi,ckodu,cunvan,cismi,ccinsi,cadres1,cadres2,cadres3,cvergino,cvergidaire,ctel1,ctel2,cfax,cnot,cdbborc,cdbalacak,csontarih,ckreditavan,cardid,cpcinsiyet,cpsicilno,cpgiristarihi,cpcikistarihi,cpnetmaas,cpserino,cpsirano,cpil,cpilce,cpmahalle,cpkoy,cpciltno,cpailesirano,crisktavan,cvalor,csontahsilattarihi,cpksirano,cpdogumtarihi,cpmedenihal,cpverildigiyer,cpverilisnedeni,cpverilistarihi,cpkayitno,csontarih,chSatilan,chbakiye", Turkish},
    {"acftablo", "acftablo", "select * from acftablo", Arg::None, "", "", "", "", 0},
    {"ad_arac", "ad_arac", "select * from ad_arac", Arg::None, "", "", "vmid", "", 0},
    {"ad_digipos", "ad_digipos", "select * from ad_digipos", Arg::None, "", "", "transecid", "", 0},
    {"ad_faturano", "ad_faturano", "select * from ad_faturano", Arg::None, "", "", "", "", 0},
    {"ad_transec", "ad_transec", "select * from ad_transec", Arg::None, "", "", "id", "", 0},
    {"adonem", "ayakitdonem", "select * from ayakitdonem", Arg::None, "", "", "", "abag,g1,g2,g3,g4,g5,g6,g7,g8,g9,g10,g11,g12,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,songrfyt,sonckfyt,songrtrh,soncktrh,topgiren,topgirendeg,topcikan,topcikandeg", 0},
    {"ahareket", "ahareket", "select * from ahareket", Arg::None, "", "", "evrakno", "signature,tarih,aybag,aykodu,ayadi,crbag,tipi,miktar,fiyat,tutar,evrakno,aciklama,tankno,irscins,ianor,toplam,iskonto1,iskonto2,vergi,iskontot1,iskontot2,vergitut,odplan,fisgel,evrakfat,irs,kesafet,kilo,kfiyat,vardiyano,masraf1,masraf2,masraf3,masraftut1,masraftut2,masraftut3,masver1,masver2,masver3,masvertut1,masvertut2,masvertut3,masraftut,puis,yuvarla,sipar,girsira,odtarih,otv,otvtut,perbag,logd", EachInsert},
    {"akaryfiyat", "akaryfiyat", "select * from akaryfiyat", Arg::None, "", "", "", "", 0},
    {"anl_epesin", "anl_epesin", "select * from anl_epesin", Arg::None, "", "", "", "", 0},
    {"anl_fisdty", "anl_fisdty", "select * from anl_fisdty", Arg::None, "", "", "", "", 0},
    {"anl_fisler", "anl_fisler", "select * from anl_fisler", Arg::None, "", "", "", "", 0},
    {"anl_gelgid", "anl_gelgid", "select * from anl_gelgid", Arg::None, "", "", "", "", 0},
    {"anl_kartlar", "anl_kartlar", "select * from anl_kartlar", Arg::None, "", "", "", "", 0},
    {"anl_p_ortak", "anl_p_ortak", "select * from anl_p_ortak", Arg::None, "", "", "", "", 0},
    {"anl_pliste", "anl_pliste", "select * from anl_pliste where ", Arg::Condition, "", "", "", "", 0},
    {"anl_pnakit", "anl_pnakit", "select * from anl_pnakit", Arg::None, "", "", "", "", 0},
    {"anl_pndetay", "anl_pndetay", "select * from anl_pndetay", Arg::None, "", "", "", "", 0},
    {"anl_tankd", "anl_tankd", "select * from anl_tankd", Arg::None, "", "", "", "", 0},
    {"anl_v_giris", "anl_v_giris", "select * from anl_v_giris", Arg::None, "", "", "", "", 0},
    {"anl_vkapat", "anl_vkapat", "select * from anl_vkapat", Arg::None, "", "", "", "", 0},
    {"anl_ypesin", "anl_ypesin", "select * from anl_ypesin", Arg::None, "", "", "", "", 0},
    {"ap_product", "ap_product", "select * from ap_product", Arg::None, "", "", "id", "", 0},
    {"ap_visualmeksis", "ap_visualmeksis", "select * from ap_visualmeksis", Arg::None, "", "", "id", "", 0},
    {"arac", "arac", "select * from arac", Arg::None, "", "", "plksira", "", 0},
    {"arcliste", "arcliste", "select * from arcliste order by ", Arg::OrderColumn, "", "", "plksira", "", 0},
    {"ayktolcum", "ayktolcum", "select * from ayktolcum", Arg::None, "", "", "osira", "", 0},
    {"ayliste", "ayliste", "select * from ayliste order by ", Arg::OrderColumn, "", "", "asira", "", 0},
    {"banka", "banka", "select * from banka order by bkodu", Arg::None, "", "", "bsira", "", 0},
    {"cafisi", "cafisi", "select * from cafisi", Arg::None, "", "", "evrakno", "atarih,evrakno,cbag,tipi,aciklama,vade,kasabag,tutar,kurfiyat,kurbag,ktutar,logd", 0},
    {"caridonem", "caridonem", "select * from caridonem", Arg::None, "", "", "crbag", "crbag,btut1,btut2,btut3,btut4,btut5,btut6,btut7,btut8,btut9,btut10,btut11,btut12,atut1,atut2,atut3,atut4,atut5,atut6,atut7,atut8,atut9,atut10,atut11,atut12", 0},
    {"carihesap", "carihesap", "select * from carihesap", Arg::None, "", "", "crbag", "crbag,fatborc,fatalacak,nakborc,nakalacak,cekborc,cekalacak,senborc,senalacak,dekborc,dekalacak,dovizborc,dovizalacak,tborc,talacak,songrtarih,soncktarih", 0},
    {"ceksenhar", "ceksenhar", "select * from ceksenhar", Arg::None, "", "", "", "sira,referans,vade,pozkod,tarih,evrakno,cbag,tutar,ktutar,kurfiyat,kasabag,bankabag,logd,aktif,tur", 0},
    {"cgrup", "cgrup", "select * from cgrup", Arg::None, "", "", "cgsira", "", 0},
    {"chareket", "chareket", "select * from chareket", Arg::None, "", "", "", "signature,bag,tarih,carikod,cariunvan,plaka,evrakno,icinsi,borcmu,vade,tutar,evrakcinsi,aciklama,referans,ktip,kflag,fodplan,fni,aciklama,referans,ktip,kflag,fodplan,fni,kmiktar,ackapa,isktut1,isktut2,masrtut1,verg1,verg2,verg3,verg4,verg5,verg6,verg7,verg8,verg9,verg10,verg11,verg12,verg13,verg14,verg15,vardiyano,logd,kasabag,kurfiyat,ktutar,tahbag,fatbag,tedbag,otvtut,perbag,tvktut,acklbg,anaevrak", 0},
    {"csparam", "csparam", "select * from csparam", Arg::None, "", "", "", "", 0},
    {"d_irsly", "d_irsly", "select * from d_irsly", Arg::None, "", "", "evr_no", "", 0},
    {"depo", "depo", "select * from depo", Arg::None, "", "", "dpsira", "", 0},
    {"dfatura", "dfatura", "select * from dfatura", Arg::None, "", "", "", "", 0},
    {"egider", "emtia", "select * from emtia where ktipi=2", Arg::None, "", "emtia", "esira", "atarih,ekodu,eokod1,eokod2,eadi,efadi,birim1,birim2,birim3,carpan1,carpan2,carpan3,grupbag,reyonbag,afiyat1,afiyat2,afiyat3,sfiyat1,sfiyat2,sfiyat3,averno,sverno,mcikis,mgiris,dbstok,dbdegeri,dbalis,dbsatis,kur,hedef,aeno,enot,ktipi,stakip_bag,mml,k,logd", 0},
    {"egrup", "egrup", "select * from egrup", Arg::None, "", "", "sira", "", 0},
    {"ehareket", "ehareket", "select * from ehareket", Arg::None, "", "", "evrakno", "signature,tarih,aybag,aykodu,ayadi,barkd,crbag,tipi,brm,crpn,miktar,fiyat,tutar,evrakno,aciklama,tankno,irscins,ianor,toplam,iskonto1,iskonto2,vergi,iskontot1,iskontot2,vergitut,odplan,fisgel,evrakfat,irs,vardiyano,masraf1,masraf2,masraf3,masraftut1,masraftut2,masraftut3,masver1,masver2,masver3,masvertut1,masvertut2,masvertut3,masraftut,yuvarla,sipar,girsira,odtarih,otv,otvtut,perbag,ktpi,logd", 0},
    {"emliste", "emliste", "select * from emliste order by ", Arg::OrderColumn, "", "", "esira", "", 0},
    {"emtiabarkod", "emtiabarkod", "select * from emtiabarkod", Arg::None, "", "", "", "", 0},
    {"emtiadepo", "emtiadepo", "select * from emtiadepo", Arg::None, "", "", "", "ebag,dbag,giris,ckis,miktar", 0},
    {"emtiadepolar", "emtiadepolar", "select * from emtiadepolar", Arg::None, "", "", "", "", 0},
    {"emtiadonem", "emtiadonem", "select * from emtiadonem", Arg::None, "", "", "", "ebag,g1,g2,g3,g4,g5,g6,g7,g8,g9,g10,g11,g12,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,songrfyt,sonckfyt,songrtrh,soncktrh,topgiren,topgrdeg,topcikan,topckdeg", 0},
    {"emtiahizmet", "emtia", "select * from emtia where ktipi=3", Arg::None, "ehizmet", "emtia", "esira", "atarih,ekodu,eokod1,eokod2,eadi,efadi,birim1,birim2,birim3,carpan1,carpan2,carpan3,grupbag,reyonbag,afiyat1,afiyat2,afiyat3,sfiyat1,sfiyat2,sfiyat3,averno,sverno,mcikis,mgiris,dbstok,dbdegeri,dbalis,dbsatis,kur,hedef,aeno,enot,ktipi,stakip_bag,mml,k,logd", 0},
    {"ereyon", "ereyon", "select * from ereyon", Arg::None, "", "", "sira", "", 0},
    {"esiparis", "esiparis", "select * from esiparis", Arg::None, "", "", "evrakno", "", 0},
    {"fbilgi", "fbilgi", "select * from fbilgi", Arg::None, "", "", "", "", 0},
    {"feparam", "feparam", "select * from feparam", Arg::None, "", "", "", "", 0},
    {"fgenel", "fgenel", "select * from fgenel", Arg::None, "", "", "fform_no", "", 0},
    {"fglog", "fglog", "select * from fglog", Arg::None, "", "", "", "", 0},
    {"fyer", "fyer", "select * from fyer", Arg::None, "", "", "", "", 0},
    {"gdgrup", "gdgrup", "select * from gdgrup", Arg::None, "", "", "grsira", "", 0},
    {"gider", "gider", "select * from gider", Arg::None, "", "", "", "", 0},
    {"gidercari", "gidercari", "select * from gidercari", Arg::None, "", "", "gcsira", "", 0},
    {"htlog", "htlog", "select * from htlog", Arg::None, "", "", "sira", "", 0},
    {"hzftgir", "hzftgir", "select * from hzftgir", Arg::None, "", "", "fisno", "", 0},
    {"ibilgi", "ibilgi", "select * from ibilgi", Arg::None, "", "", "", "", 0},
    {"igenel", "igenel", "select * from igenel", Arg::None, "", "", "iform_no", "", 0},
    {"irsptablo", "irsptablo", "select * from irsptablo", Arg::None, "", "", "", "", 0},
    {"islemlog", "islemlog", "select * from islemlog", Arg::None, "", "", "", "", 0},
    {"iyer", "iyer", "select * from iyer", Arg::None, "", "", "", "", 0},
    {"k_cari", "cari", "select * from cari ", Arg::Clause, "cari", "", "csira", "atarih,krbag,mkodu,ckodu,cokod1,cokod2,cgno,cunvan,cadi,ccinsi,cadres1,cadres2,cadres3,vergino,vergidaire,tel1,tel2,faks,cdrm,sbtgun,oplan,iskgrup1,iskgrup2,iskgrup3,vdfark,kreditb,risktb,fiyatkod,cnot,rsm,kartno,mtsno,gecsur,dbborc,dbalacak,dbakur,dbbkur,dbkurf,csira,logd", 0},
    {"kart", "kart", "select * from kart", Arg::None, "", "", "ksira", "", 0},
    {"kasa", "kasa", "select * from kasa", Arg::None, "", "", "kssira", "", 0},
    {"kulyetkiler", "kulyetkiler", "select * from kulyetkiler", Arg::None, "", "", "", "", 0},
    {"kur", "kur", "select * from kur", Arg::None, "", "", "sira", "", 0},
    {"kurfiyat", "kurfiyat", "select * from kurfiyat", Arg::None, "", "", "", "", 0},
    {"master", "sys.databases", "select * from sys.databases", Arg::None, "masters", "-", "", "", Never},
    {"menuset", "menuset", "select * from menuset", Arg::None, "", "", "", "", 0},
    {"mhesap", "mhesap", "select * from mhesap", Arg::None, "", "", "msira", "", 0},
    {"mheskod", "mheskod", "select * from mheskod", Arg::None, "", "", "mhsira", "", 0},
    {"permaas", "permaas", "select * from permaas", Arg::None, "", "", "", "", 0},
    {"personel", "personel", "select * from personel", Arg::None, "", "", "prsira", "", 0},
    {"pgrup", "pgrup", "select * from pgrup order by pgkod", Arg::None, "", "", "pgsira", "", 0},
    {"pompa", "pompa", "select * from pompa order by pompano, tbno", Arg::None, "", "", "psira", "", 0},
    {"posftrprm1", "posftrprm1", "select * from posftrprm1", Arg::None, "", "", "", "", 0},
    {"posftrprm2", "posftrprm2", "select * from posftrprm2", Arg::None, "", "", "", "", 0},
    {"posmsjprm1", "posmsjprm1", "select * from posmsjprm1", Arg::None, "", "", "", "", 0},
    {"posmsjprm2", "posmsjprm2", "select * from posmsjprm2", Arg::None, "", "", "", "", 0},
    {"prparam", "prparam", "select * from prparam", Arg::None, "", "", "", "", 0},
    {"prsliste", "prsliste", "select * from prsliste order by ", Arg::OrderColumn, "", "", "prsira", "", 0},
    {"ptecht", "ad_Transec, ap_product, ad_digipos", "", Arg::DateShift, "", "-", "", "", 0},
    {"safisi", "safisi", "select * from safisi", Arg::None, "", "", "", "tarih,bag,miktar,fiyat,aciklama,tutar,evrakno,depono,stoktipi,logd", 0},
    {"sevk", "sevk", "select * from sevk", Arg::None, "", "", "", "evrakno,ianorm,bag,miktar,fiyat,tutar,aciklama,tip,tur,depono,tarih,fisgel,logd", 0},
    {"sistemlog", "sistemlog", "select * from sistemlog", Arg::None, "", "", "", "", 0},
    {"ssiparis", "ssiparis", "select * from ssiparis", Arg::None, "", "", "evrakno", "", 0},
    {"stksayim", "stksayim", "select * from stksayim", Arg::None, "", "", "sira", "", 0},
    {"sysdatabases", "sysdatabases", "select * from sysdatabases", Arg::None, "", "-", "", "", Never},
    {"tablolar", "tablolar", "select * from tablolar", Arg::None, "", "-", "", "", 0},
    {"tahsilat", "tahsilat", "select * from tahsilat", Arg::None, "", "", "", "", 0},
    {"tankerb", "tankerb", "select * from tankerb", Arg::None, "", "", "", "", 0},
    {"tankoku", "tankoku", "select * from tankoku", Arg::None, "", "", "", "", 0},
    {"tediye", "tediye", "select * from tediye", Arg::None, "", "", "", "", 0},
    {"tnkerprm", "tnkerprm", "select * from tnkerprm", Arg::None, "", "", "", "", 0},
    {"toolmenu", "toolmenu", "select * from toolmenu", Arg::None, "", "", "", "", 0},
    {"v_epesin", "v_epesin", "select * from v_epesin", Arg::None, "", "", "", "", 0},
    {"v_fisdty", "v_fisdty", "select * from v_fisdty", Arg::None, "", "", "", "", 0},
    {"v_fisler", "v_fisler", "select * from v_fisler", Arg::None, "", "", "", "", 0},
    {"v_gelgid", "v_gelgid", "select * from v_gelgid", Arg::None, "", "", "", "", 0},
    {"v_kapanis", "v_kapanis", "select * from v_kapanis", Arg::None, "", "", "", "", 0},
    {"v_kartlar", "v_kartlar", "select * from v_kartlar", Arg::None, "", "", "", "", 0},
    {"v_pliste", "v_pliste", "select * from v_pliste", Arg::None, "", "", "", "", 0},
    {"v_tank", "v_tank", "select * from v_tank", Arg::None, "", "", "", "", 0},
    {"v_yedek", "v_yedek", "select * from v_yedek", Arg::None, "", "", "", "", 0},
    {"v_ypesin", "v_ypesin", "select * from v_ypesin", Arg::None, "", "", "", "", 0},
    {"vergi", "vergi", "select * from vergi", Arg::None, "", "", "vsira", "", 0},
    {"vmlog", "vmlog", "select * from vmlog", Arg::None, "", "", "", "", 0},
    {"yagdepo", "yagdepo", "select * from yagdepo", Arg::None, "", "", "", "ybag,dbag,giris,ckis,miktar", 0},
    {"yagdepolari", "yagdepolari", "select * from yagdepolari", Arg::None, "", "", "", "", 0},
    {"yagdonem", "yagdonem", "select * from yagdonem", Arg::None, "", "", "", "ybag,g1,g2,g3,g4,g5,g6,g7,g8,g9,g10,g11,g12,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,songrfyt,sonckfyt,songrtrh,soncktrh,topgiren,topgirendeg,topcikan,topcikandeg", 0},
    {"yhareket", "yhareket", "select * from yhareket", Arg::None, "", "", "evrakno", "signature,tarih,aybag,aykodu,ayadi,barkd,crbag,tipi,brm,crpn,miktar,fiyat,tutar,evrakno,aciklama,tankno,irscins,ianor,toplam,iskonto1,iskonto2,vergi,iskontot1,iskontot2,vergitut,odplan,fisgel,evrakfat,irs,vardiyano,masraf1,masraf2,masraf3,masraftut1,masraftut2,masraftut3,masver1,masver2,masver3,masvertut1,masvertut2,masvertut3,masraftut,yuvarla,sipar,girsira,odtarih,otv,otvtut,perbag,ktpi,logd", 0},
    {"yliste", "yliste", "select * from yliste order by ", Arg::OrderColumn, "", "", "ysira", "", 0},
    {"ypompa", "ypompa", "select * from ypompa order by pompano, sayacno", Arg::None, "", "", "ssira", "", 0},
};
// clang-format on

QStringList names(const char* list) {
    // Turns a comma-separated field list into names in their written order. An empty text gives an
    // empty list. Repeats occur in the table, for example csontarih in ad_cari and aciklama in
    // chareket, and are reduced here so that the later steps see each field once.
    QStringList out;
    // The list returned by split lives until the loop ends, and its strings own their text, so the
    // temporary string it was split from may go away before the first pass.
    for (const QString& part : QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString n = part.trimmed();
        // SkipEmptyParts removes only parts with no characters at all; a part made of blanks
        // becomes empty after the trim and is dropped here.
        if (n.isEmpty()) continue;
        // The first spelling and position win: "Vmid,ckodu,vmid" gives Vmid, ckodu. The search
        // walks the whole list for each name, which is fine for lists of this length built once
        // per class.
        if (!out.contains(n, Qt::CaseInsensitive)) out << n;
    }
    return out;
}

// Expands one raw row into the form callers see, filling in the defaults that the table leaves
// blank. The name and source are set first because the local name and the update table fall back
// on them.
AdapterClass build(const Row& r) {
    AdapterClass c;
    c.name = QString::fromLatin1(r.name);
    c.source = QString::fromLatin1(r.source);
    c.select = QString::fromLatin1(r.select);
    c.argument = r.argument;
    // An empty text is recognised by its terminating zero as first character. So kslsafisi gets
    // the local name safisi, while avstkguncel, which gives none, keeps avstkguncel.
    c.localName = *r.localName ? QString::fromLatin1(r.localName) : c.name;
    const QString table = QString::fromLatin1(r.updateTable);
    // Three cases: "-" gives an empty name, which means changes are never written (firmalar); an
    // empty text gives the source (cari writes to cari); anything else is taken as it stands
    // (egider names emtia). The "-" must be tested before it could pass as a table name. A
    // read-only class gets its source here too, kslsevk for instance sevk, so a filled updateTable
    // does not by itself mean the class may write; readOnly has to be checked as well.
    c.updateTable = table == QLatin1String("-") ? QString() : table.isEmpty() ? c.source : table;
    c.keyFields = names(r.keys);
    c.readOnly = r.flags & ReadOnly;
    // Keeps the rule that a read-only class offers no updatable field, even if a row marked
    // ReadOnly were given a list.
    c.updatable = c.readOnly ? QStringList() : names(r.updatable);
    c.turkish = r.flags & Turkish;
    c.oneRow = r.flags & OneRow;
    // The order sets the priority should a row carry several of these bits: no re-read beats a
    // re-read after each update, which beats one after the send and each insertion. Without any of
    // them nothing is assigned and the AfterSend default from AdapterClass stays. A read-only
    // class has nothing to send, so it lands in the first case.
    if (r.flags & (ReadOnly | Never))
        c.reread = AdapterClass::Reread::Never;
    else if (r.flags & EachUpdate)
        c.reread = AdapterClass::Reread::AfterEachUpdate;
    else if (r.flags & EachInsert)
        c.reread = AdapterClass::Reread::AfterSendAndEachInsert;
    return c;
}

// The built classes in table order together with their index. The index holds positions in the
// vector instead of pointers, so it stays right however the vector moves its elements while it
// grows.
struct Catalogue {
    std::vector<AdapterClass> classes;
    QHash<QString, int> byName;
    Catalogue() {
        // The final size is known, so the vector is allocated once and the finished classes are
        // not moved while the rest are added.
        classes.reserve(std::size(rows));
        for (const Row& r : rows) {
            // The position has to be taken before push_back, while size() still equals the index
            // the new class will get: 0 for the first row, 1 for the second. Inserting an existing
            // key replaces its position, so of two rows with the same name find would return the
            // later one, while all() would list both. The lowercase form must be made the same way
            // here and in find; QString::toLower does not depend on the system locale, so "I"
            // becomes "i" under a Turkish locale too.
            byName.insert(QString::fromLatin1(r.name).toLower(), int(classes.size()));
            classes.push_back(build(r));
        }
    }
};

// Built on the first call and kept until the program ends; the language guarantees one
// construction even when several threads arrive together. Handing it out as const is what lets
// callers hold on to pointers and references into it, since nothing can add or move a class later.
const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

// Makes the error for arguments refused before any statement is sent, with number 0 because no
// server or driver reported it. It returns the error and leaves the throw to the caller, so the
// end of a branch is visible there.
DbError badArgument(const AdapterClass& c, const QString& what) {
    // Passing both texts to one arg call fills the places in a single pass, so a "%1" or "%2"
    // inside the caller's own argument is shown as typed and not replaced.
    return DbError(0, QStringLiteral("%1: %2").arg(c.name, what));
}

} // namespace

namespace cursors {

// Blanks around the name and its case do not matter: " CARI " finds cari. The pointer leads into
// the shared catalogue, so the caller must not delete it and may keep it for as long as the
// program runs. An unknown name gives null, which has to be checked before the result goes to
// selectCommand, since that takes a reference.
const AdapterClass* find(const QString& className) {
    const Catalogue& c = catalogue();
    auto it = c.byName.constFind(className.trimmed().toLower());
    return it == c.byName.cend() ? nullptr : &c.classes[*it];
}

// In the order of the table above, not alphabetical throughout; the reference stays valid like the
// pointers from find.
const std::vector<AdapterClass>& all() {
    return catalogue().classes;
}

// Only the DateShift classes check their arguments and call midnight; for the other kinds the
// function returns before either, so an empty midnight does no harm there. For DateShift it must
// be set, as calling an empty std::function throws.
QString selectCommand(const AdapterClass& c, const QStringList& arguments,
                      const std::function<QString(const QDate&)>& midnight) {
    // Any arguments given to such a class are ignored without an error.
    if (c.argument == Arg::None) return c.select;
    // Covers Clause, FunctionCall, OrderColumn and Condition alike: the first argument is appended
    // exactly as given and further ones are ignored. It must therefore bring its own keyword where
    // select has none, as "where bag=5" does for kslsafisi, but not for anl_pliste, whose text
    // already ends in "where ". With no argument, value(0) yields an empty string instead of
    // failing, so a Clause class then selects everything from its source.
    if (c.argument != Arg::DateShift) return c.select + arguments.value(0);

    // Both come from the program (the last shift's date and number); anything else is refused
    // before it could reach the statement.
    if (arguments.size() != 2) throw badArgument(c, QStringLiteral("a date and a shift number are needed"));
    // Text in another layout, or a day that does not exist such as 2024-02-30, gives an invalid
    // date, which the next line refuses. From here on only the parsed date is used, not the text.
    const QDate date = QDate::fromString(arguments[0].trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) throw badArgument(c, QStringLiteral("not a date: ") + arguments[0]);
    // An optional sign and one to nine digits. The limit of nine keeps the largest value,
    // 999999999, below the int maximum of 2147483647, so the toInt further down cannot overflow
    // and needs no check of its own. The pattern is compiled once, on the first use.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!whole.match(arguments[1].trimmed()).hasMatch())
        throw badArgument(c, QStringLiteral("not a shift number: ") + arguments[1]);
    // Called only after both arguments have passed. The result goes into the statement with no
    // quotes added, so midnight has to return a complete SQL date expression, including any quotes
    // it needs.
    const QString d = midnight(date);
    // Written back from the integer, so the statement holds a plain number whatever the spelling:
    // "007" becomes 7.
    const QString n = QString::number(arguments[1].trimmed().toInt());
    // The class name picks the statement, and every other DateShift class falls through to the
    // second one, so a new class of this kind needs a branch of its own. The first statement
    // selects what follows the given shift: for 2024-03-05 and shift 2, shift 3 of that day and
    // shift 1 of the next day match, shift 2 itself does not. The date stands in it twice, and arg
    // replaces both occurrences of %1.
    if (c.name.compare(QLatin1String("ptsayacac"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(
                   "SELECT dbo.ad_Cari.ID, dbo.ad_Transec.Tarih, dbo.ad_Transec.VardiyaNo, dbo.ad_Transec.Tutar, "
                   "dbo.ad_Cari.VMID FROM dbo.ad_Transec INNER JOIN dbo.ad_Cari ON dbo.ad_Transec.CariID = "
                   "dbo.ad_Cari.ID WHERE dbo.ad_Transec.CariTip = 'C' AND (dbo.ad_Transec.Tarih > %1 OR "
                   "(dbo.ad_Transec.Tarih = %1 AND dbo.ad_Transec.VardiyaNo > %2))")
            .arg(d, n);
    // ptecht: the transactions of exactly that date and shift.
    return QStringLiteral("SELECT dbo.ad_Transec.*, dbo.ap_product.*, dbo.ad_digipos.* FROM dbo.ad_Transec "
                          "LEFT JOIN dbo.ap_product ON dbo.ad_Transec.Urun = dbo.ap_product.ID "
                          "LEFT JOIN dbo.ad_digipos ON dbo.ad_digipos.TransecID = dbo.ad_Transec.ID "
                          "WHERE dbo.ad_Transec.Tarih = %1 AND dbo.ad_Transec.VardiyaNo = %2")
        .arg(d, n);
}

} // namespace cursors
