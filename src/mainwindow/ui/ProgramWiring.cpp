#include "mainwindow/ui/ProgramWiring.h"
#include "platform/text/Big5.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "common/HookSet.h"
#include "common/datafile/DataFileHooks.h"
#include "common/search/SearchResults.h"
#include "common/ui/QtOpenDialog.h"
#include "common/ui/QtSaveDialog.h"
#include "design/ui/AdjustFormFrm.h"
#include "design/ui/EditTextFileFrm.h"
#include "design/ui/SelectTableFrm.h"
#include "edi/etrade/checks/FieldMapCheckHook.h"
#include "edi/etrade/checks/TradeKindChecks.h"
#include "edi/etrade/partners/PartnerWriters.h"
#include "edi/etrade/transport/CustomerFtpUploadLink.h"
#include "edi/etrade/transport/PartnerFtpExchange.h"
#include "edi/etrade/transport/TymCommLink.h"
#include "edi/etrade/transport/UvcHttpsExchange.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/etrade/transport/ui/JuvcWaitWindow.h"
#include "edi/etrade/transport/ui/ShowXMLFrm.h"
#include "edi/etrade/transport/ui/TransferWaitWindow.h"
#include "edi/etrade/ui/EMailFTPFrm.h"
#include "edi/etrade/ui/FTPToolsFrm.h"
#include "edi/etrade/ui/HVMRAddFilesFrm.h"
#include "edi/etrade/ui/SVTAddFilesFrm.h"
#include "edi/flat/FlatConversion.h"
#include "edi/flat/replies/NoticeListFilters.h"
#include "edi/flat/replies/StatusQueries.h"
#include "edi/flat/ui/EDIAppFrm.h"
#include "edi/flat/ui/EDIMsgFrm.h"
#include "edi/partner/ui/ExportWQEDIFrm.h"
#include "edi/singlewindow/messages/ui/ShowEDICCCodeHintFrm.h"
#include "edi/singlewindow/portal/StatusQuery.h"
#include "edi/singlewindow/portal/ui/GetMFTFrm.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ui/DXReaderFrm.h"
#include "edi/singlewindow/sender/PlugInTools.h"
#include "edi/singlewindow/sender/ui/DXSenderFrm.h"
#include "edi/singlewindow/sender/ui/TemplateSendWindows.h"
#include "edi/singlewindow/shipment/ShipmentXml.h"
#include "edi/singlewindow/x601/X601SplitRun.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/InvoicePackingTransfer.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/EditBodyParamFrm.h"
#include "editors/body/ui/FieldOperatorFrm.h"
#include "editors/body/ui/StopFormularFrm.h"
#include "editors/bodytools/SecondaryFiles.h"
#include "editors/bodytools/ui/LineItemToolForms.h"
#include "editors/entry/EntryEditor.h"
#include "editors/entry/EntryMenuHooks.h"
#include "editors/entry/HeaderFormulas.h"
#include "editors/entry/dialogs/ui/BodyFormListTools.h"
#include "editors/entry/dialogs/ui/DeclarationDialogForms.h"
#include "editors/entry/dialogs/ui/ETradeViwerFrm.h"
#include "editors/entry/dialogs/ui/SelectFontFrm.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/EntryInputFrm.h"
#include "editors/formula/UnitConversions.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "exchange/dbexport/DbExportFormatRun.h"
#include "exchange/dbexport/DbExportSelection.h"
#include "exchange/export/ExportService.h"
#include "exchange/import/customers/PlenImport.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/sheet/SheetReader.h"
#include "exchange/import/ui/EditDTXFrm.h"
#include "exchange/import/ui/RefFileNameFrm.h"
#include "exchange/import/xml/XmlDataImport.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/dbexport/ui/DBaseLoginFrm.h"
#include "filemgr/dbexport/ui/JRWDataFrm.h"
#include "filemgr/reports/ReportHooks.h"
#include "filemgr/reports/ui/FixedReportPreview.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "filemgr/ui/SecondaryFileManager.h"
#include "filemgr/userreports/ui/PrintFileMgrReport0Frm.h"
#include "filemgr/userreports/ui/SetFileReportFrm.h"
#include "formats/datasave/DataSaveServices.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/report/ReportMessages.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/render/QtComposerGraphics.h"
#include "print/composer/ui/SelAddPrintForm.h"
#include "print/composer/ui/SelCarNoForm.h"
#include "print/dialogs/ui/BatchStrEditForm.h"
#include "print/dialogs/ui/BatchStrSelectForm.h"
#include "print/dialogs/ui/PrintBatchForm.h"
#include "print/dialogs/ui/PurePrintForm.h"
#include "print/dialogs/ui/SetFontPrtForm.h"
#include "print/dialogs/ui/ShowMemoFrm.h"
#include "print/office/OfficeExports.h"
#include "print/preview/FormPreviewOutput.h"
#include "print/printing/PrintingHooks.h"
#include "print/printing/XmlFtpSend.h"
#include "print/printing/ui/ReportPrintDialog.h"
#include "refdata/FirmLookupHooks.h"
#include "refdata/RefDataHooks.h"
#include "refdata/ui/EditCustomerFrm.h"
#include "refdata/ui/RefDataForms.h"
#include "refdata/ui/TWCOGetFrm.h"
#include "session/openfile/OpenFile.h"
#include "session/openfile/ui/SheetNameBox.h"
#include "session/workfiles/DataFileLabels.h"
#include "session/workfiles/SaveAs.h"
#include "shell/backup/ui/BackupForms.h"
#include "shell/help/ui/HelpFrm.h"
#include "shell/startup/StartupServices.h"
#include "shell/startup/StartupSettings.h"
#include "shell/unittables/UnitTables.h"
#include "shell/upgrade/ui/ApplicationTerminate.h"
#include "shell/users/ui/UserForms.h"

namespace vyr {

namespace {

void InstallDataExportServices() {
  InstallHook(&PrintingHooks::ExportByCode, [](const std::string& code, const std::string& fileName) {
    ExportFormatByCode(code, fileName);
  });
  InstallHook(&ExportFormHooks::WriteFlatFile,
              [](const std::string& folder, const std::string& code, const std::string& bodyTable) {
                return WriteFlatEDIFileOfMessage(folder, code, bodyTable);
              });
  InstallHook(&ExportFormHooks::FlatLayoutTool,
              [](int action, const std::string& code, const std::string& name) {
                TEDIAppFrm form(QApplication::activeModalWidget());
                form.setWindowTitle(QString::fromUtf8("定義介面檔匯出格式"));
                form.MessageCode = code;
                form.MessageName = name;
                switch (action) {
                  case 0: form.exec(); break;
                  case 1:
                    form.ShowMessageLayout();
                    form.PrintLayout();
                    break;
                  case 2:
                    form.ShowMessageLayout();
                    form.ExportLayoutToText();
                    break;
                  default:
                    form.ShowMessageLayout();
                    form.ImportLayoutFromText();
                    break;
                }
                return form.MessageCode;
              });
  // The form output under UseNormalPrevFrm: the plain preview's pages of the
  // open file, as a Word document when the target names one, else as text.
  InstallHook(&ExportFormHooks::ExportByOlderPreview,
              [](const std::string&, const std::string& formList, const std::string& target) {
                const std::string upper = Big5UpperCase(target);
                const bool word = upper.ends_with(".DOC") || upper.ends_with(".DOCX");
                std::string written;
                return ExportPreviewFormToFile(formList, target, word ? 2 : 1, written);
              });
  InstallHook(&ExportFormHooks::MailFiles, [](const std::vector<std::string>& files) {
    TEMailFTPFrm form(QApplication::activeModalWidget());
    for (const std::string& file : files) form.AddFile(file);
    form.exec();
  });
  InstallHook(&ExportFormHooks::PickDataFiles, [] {
    // The live registry, not its archive, while the pick is open.
    const bool archive = Global.QueryFileInUse;
    Global.QueryFileInUse = false;
    std::unique_ptr<TFileMgrQueryFrm> form =
        Global.DatabaseMode == 2 ? std::make_unique<TFileManagerFrm>(2, QApplication::activeModalWidget())
                                 : std::make_unique<TFileMgrQueryFrm>(2, QApplication::activeModalWidget());
    const bool ok = form->exec() == QDialog::Accepted;
    Global.QueryFileInUse = archive;
    return ok ? form->PickedFiles : std::vector<std::string>();
  });
}

}  // namespace

void InstallProgramHooks() {
  InstallQtSaveDialog();
  InstallQtOpenDialog();
  InstallCommonServices();
  InstallDataFileServices();
  InstallHeaderFormulaServices();
  InstallEntryInputWindows();
  InstallDeclarationDialogForms();
  InstallQtFormPageComposer();
  InstallUserForms();
  InstallBackupForms();
  InstallFileManagerForms();
  InstallSovettFilesForm();
  InstallVanTransfers();
  InstallXmlViewer();
  InstallJuvcWaitWindow();
  InstallPlugInTools();
  InstallDXSenderWindow();
  InstallRegulationHintForm();
  InstallReplyReaderServices();
  InstallMemoViewer();
  // F1 of the editors opens the help viewer on their page.
  InstallHelpPageHook([](int helpNo) { ShowHelpWindow(QApplication::activeWindow(), helpNo); });
  // The line-item editor's memo windows (sums, check results) show through the memo viewer.
  InstallHook(&BodyToolHooks::ShowMemo, [](const MemoViewer& memo) {
    TShowMemoFrm form(nullptr);
    form.Title = memo.Title;
    form.SetLines(memo.Lines);
    form.resize(memo.Width, memo.Height);
    form.exec();
  });
  InstallPrinterFontDialogs();
  // Report previews print through the print dialog of the declaration forms.
  InstallReportPrinting(PrintReportWithDialog);
  InstallOfficeExports();
  InstallRefDataForms();
  InstallEditBodyForms();
  InstallInvoicePackingTransfer();
  InstallFieldOperatorForm();
  InstallBodyFormListTools();
  InstallSumTotalServices();
  InstallEditEntryForms();
  // One font dialog and one check-result viewer serve both editors.
  InstallSelectFontForm();
  InstallTradeCheckViewer();
  // The header editor's file-manager button opens the registry window.
  InstallHook(&EntryToolHooks::FileManager, [] { return ShowFileManagerWindow(Global.DatabaseMode, 3); });
  InstallEDIMessageForms();
  InstallReplyReportFilters();
  InstallImportDispatcher();
  InstallConversionTableCatalogue();
  InstallSheetNameBox();
  InstallStartupServices();
  InstallApplicationTerminate();
  InstallScreenWidthHook([] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
  });
  // The conversion form's listing asks the same status query as the file
  // manager, so that one status form serves both.
  InstallHook(&DeclarationListingHooks::QueryClearanceStatus, [](const ClearanceStatusQuery& query) {
    if (const auto answer = HooksOf<ClearanceStatusHooks>().Installed().RunStatusQuery(query))
      WriteStatusAnswerToRegistry(query, *answer);
  });
  // The trade-facilitation sender checks single keys against the field map.
  InstallFieldMapCheck();
  // A stored statistical-quantity ratio makes the formula engine read the table again.
  InstallHook(&UnitTableHooks::RatiosChanged, [] { ClearCCCRatioCache(); });
  InstallHook(&EntryMenuHooks::StopFormulas, [] {
    TStopFormularFrm form(QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
  });
  InstallLineItemToolForms();
  // The text-file editor and the table picker of the designer serve every caller.
  InstallTextFileEditor();
  InstallTablePicker();
  // The composer sums the print data's total block again after leaving items out.
  InstallHook(&ComposerChoiceHooks::RecomputePrintTotals,
              [](const std::string& bodyType, const std::string& workFolder, const std::string& table) {
                SumTotalBodyType(bodyType, workFolder, table, 0, 1, true);
              });
  InstallCarPicker();
  InstallHook(&BodyToolHooks::EditBodyParam, [](EditBodyParamDialog& parameters) {
    TEditBodyParamFrm form(parameters, QApplication::activeWindow());
    const int result = form.exec();
    return result == QDialog::Rejected ? kDialogCancel : result;
  });
  // The layout adjuster learns when the preview it opened closes.
  InstallLayoutAdjusterHooks();
  // The X601 split sums each item file it writes as the open data file.
  InstallHook(&X601SplitHooks::SumItemFile, [](const std::string& workFolder, const std::string& target) {
    const std::array<std::string, 4> open = {Global.OpenDataFolder, Global.OpenDataName,
                                             Global.OpenDataBareName, Global.OpenDataPath};
    const auto restore = [&open] {
      Global.OpenDataFolder = open[0], Global.OpenDataName = open[1];
      Global.OpenDataBareName = open[2], Global.OpenDataPath = open[3];
    };
    const std::size_t slash = target.find_last_of('/');
    Global.OpenDataFolder = target.substr(0, slash + 1);
    Global.OpenDataName = target.substr(slash + 1);
    Global.OpenDataBareName = Global.OpenDataName.substr(0, Global.OpenDataName.size() - 4);
    Global.OpenDataPath = target;
    try {
      SumTotalBodyType("X", workFolder, "eTrade.DB", 0, 1, false);
    } catch (...) {
      restore();
      throw;
    }
    restore();
    return true;
  });
  // The import form's FTP button fetches its file through the FTP tool.
  InstallFtpToolsForm();
  // A secondary data file is opened into its slot through the file manager.
  InstallHook(&SecondaryFileHooks::OpenIntoSlot, ShowSecondaryFileManager);
  // A save that would overwrite another workstation's save of the open file
  // reads that file again or saves under another name, as the user chose.
  InstallHook(&DataFileHooks::ReloadChangedDataFile, ReloadDataFile);
  InstallHook(&DataFileHooks::SaveChangedDataFileAs, [](const std::string&) {
    const std::string openBefore = Global.OpenDataPath;
    if (!SaveOpenDataFileAsNewName()) return false;
    // The main window names the new file at once, not when the editor that
    // saved is left.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* window = qobject_cast<TVYRFrm*>(top)) {
        FollowOpenDataFile(window->State(), openBefore);
        window->DrawState();
      }
    }
    return true;
  });
  // A save goes through the database export formats by the engines' own rule.
  InstallHook(&DataSaveServices::ExportFormatsSelectSave, AnyAutoExportFormatTakes);
  // A goods form asks which added data print with it.
  InstallAddedPrintChooser();
  // A printed form's XML message goes to the rule's FTP server.
  InstallHook(&PrintingHooks::SendXmlFileToFtp, SendXmlFileToFtp);
  // CSV files and workbook sheets (C, CL) import through the sheet reader.
  InstallSheetReader();
  // The trade-facilitation sender checks each kind by its own rules.
  InstallTradeKindChecks();
  // XML data files (V, VX) import through the conversion-table tree.
  InstallXmlTreeReader();
  // The trade-facilitation sender writes the partner documents itself and
  // asks for a Halvar proposal's extra files.
  InstallPartnerWriters();
  InstallHalvarFilesForm();
  // Ctrl+F8, the editors and the single-window sender open the single-window reply window.
  InstallSingleWindowReplyWindow();
  // A sheet import with a reference file asks for it in the catalogue's dialog.
  InstallSheetReferenceDialog();
  // The program's own links to UVC (HTTPS), TradeVan (its client) and the
  // partners' FTP host; the reply fetch takes partner replies through FTP.
  InstallUvcHttpsLink();
  InstallTymCommLink();
  InstallPartnerFtpLink();
  // A save with the customer FTP setting uploads its copy there.
  InstallCustomerFtpUpload();
  // Those transfers run in a wait window, away from the window thread.
  InstallTransferWaitWindow();
  // The mail and FTP window serves the support desk and the outputs' mail.
  InstallEMailFTPForm();
  // With UseNormalPrevFrm the header editor prints through the plain preview's form picker.
  InstallHook(&EntryToolHooks::SimplePrintDialog, [] {
    TPurePrintForm form(QApplication::activeWindow());
    form.exec();
  });
  // The data export: the "SO" forms' text export after printing, the flat
  // writer and layout editor of interface files, the mail window and the
  // file manager in pick mode.
  InstallDataExportServices();
  // "匯出 WQ EDI 檔案" of the line-item and header editors opens the shipper EDI export.
  InstallHook(&BodyToolHooks::OpenWQEDIExport, [] { OpenWQEDIExport(); });
  // Batch-print lists: each line's devices, the list editor after a work
  // plan was saved, and one form printed for many data files.
  InstallBatchDeviceDialog();
  InstallHook(&RefDataHooks::EditWorkPlanForms, EditWorkPlanForms);
  InstallHook(&FileMgrHooks::BatchPrintForms, ShowBatchPrintDialog);
  // The single-window sender builds and delivers its template and partner
  // messages, and shows a re-issued certificate's differences.
  InstallTemplateMessageWindows();
  // The portal queries: the clearance status of the file managers and the
  // conversion form's listing, and the header editor's manifest query.
  InstallPortalQueries();
  InstallHook(&EntryMenuHooks::ManifestQuery, ShowGetMFTFrm);
  // The report chooser prints user-defined reports (kind 99).
  InstallHook(&FileMgrReportHooks::PrintUserReport, PrintFileMgrUserReport);
  // The file manager's "客戶資料維護" opens the customer maintenance on its customer.
  InstallHook(&FileMgrHooks::EditCustomers, [](const std::string& code) {
    TEditCustomerfrm form(QApplication::activeWindow());
    form.StartCode = code;
    form.exec();
    return form.CustomersChanged;
  });
  // The manufacturer dialogs fill a firm from the trade bureau's registry.
  InstallHook(&FirmLookupHooks::QueryFirmByWebHelper, QueryFirmThroughRegistry);
  // The report chooser of the file managers previews the fixed registry reports.
  InstallHook(&FileMgrReportHooks::PrintFixedReport, PrintFixedFileMgrReport);
  // The export to outside databases: the window behind the data export's
  // "資料庫" kind, the SQL Server login, and the silent export after a save.
  InstallHook(&ExportFormHooks::OpenDatabaseExport, [] {
    TJRWDataFrm form(QApplication::activeModalWidget());
    form.exec();
  });
  InstallDBaseLoginDialog();
  InstallHook(&DataSaveServices::AutoExportDataFile,
              [](const std::string& folder, const std::string& path, bool headerOnly) {
                AutoExportDataFile(folder, path, headerOnly);
              });
  // The customer shipment import reads each delivery note through the
  // single window's shipment reader.
  InstallHook(&exchange::CustomerImportHooks::ReadShipmentDeliveryNote, ReadShipmentDeliveryNote);
  // The report chooser's settings button opens the user-report definition window.
  InstallHook(&FileMgrReportHooks::EditReportSettings, EditUserReportSettings);
}

}  // namespace vyr
